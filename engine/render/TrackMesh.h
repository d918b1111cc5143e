#pragma once
// What a backend draws along a spline: a tube through the spline of the same object, coloured by
// entry 0 (the resting material) of the object's MeshRenderer, and one bulb for every later entry,
// at that material's "_Slider" fraction along the spline, in that material's colour.
//
// Bulbs whose fraction lies outside 0..1 are off the mesh and not reported, as a shader would draw
// nothing there; missing, null or destroyed entries give no bulb either.
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"

namespace engine {

class MeshRenderer;
class Spline;

struct TrackBulb {
  size_t materialIndex = 0;  // entry of the renderer's list
  double fraction = 0;       // the material's "_Slider"
  Vector3 position;          // world position on the spline
  Color color;
  float radius = 0;  // world units
};

class TrackMesh final : public Behaviour {
 public:
  static constexpr int kMinSamples = 2;
  static constexpr int kMaxSamples = 4096;

  float width = 0.5f;          // tube width in world units
  float bulbScale = 1.5f;      // bulb diameter as a multiple of the tube width
  int samples = 64;            // points along the spline for the tube (clamped to kMinSamples..kMaxSamples)
  std::vector<float> markers;  // fractions along the spline drawn as marks (checkpoints)
  Color markerColor{1.0f, 1.0f, 1.0f, 0.55f};  // colour of those marks

  // The id every bulb's fraction is read from: Material::PropertyToID("_Slider").
  [[nodiscard]] static int SliderId();

  [[nodiscard]] Spline* spline() const;
  [[nodiscard]] MeshRenderer* meshRenderer() const;

  // World positions from the start to the end of the spline at equal fractions, into `out` (cleared
  // first; its capacity is kept). A closed spline leaves out the end point, which equals the start.
  // Nothing when the object has no spline.
  void BuildSamples(std::vector<Vector3>& out) const;
  // The bulbs in material order, into `out` (cleared first). Nothing without a renderer or spline.
  void BuildBulbs(std::vector<TrackBulb>& out) const;
  // The world positions of `markers` in 0..1, into `out` (cleared first).
  void BuildMarkers(std::vector<Vector3>& out) const;
  // The configured resting material's colour, else entry 0's or the renderer's fallback colour;
  // white without a renderer.
  [[nodiscard]] Color TubeColor() const;
  [[nodiscard]] bool closed() const;

  static void DescribeFields(Fields<TrackMesh>& f);
};

}  // namespace engine
