#pragma once
// What a backend draws along a spline: a tube through the spline of the same object, coloured by
// entry 0 (the resting material) of the object's MeshRenderer, and one bulb for every later entry,
// at the fraction along the spline that the material holds in the parameter `fractionParameter`
// names (set by the game's data; no bulbs while it is empty), in that material's colour. The tube is
// shaded from a darker rim (edgeShade times its colour) to a highlight along its middle (its colour
// mixed highlightMix of the way to white); each marker is a gate across the tube; each bulb a
// darker rim, its body and a glint.
//
// Bulbs whose fraction lies outside 0..1 are off the mesh and not reported, as a shader would draw
// nothing there; missing, null or destroyed entries give no bulb either.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"
#include "engine/render/DrawSurface.h"

namespace engine {

class MeshRenderer;
class Spline;

// A checkpoint seen as a gate: where it stands and which way it spans the tube.
struct TrackGate {
  Vector3 position;  // world position on the spline
  Vector3 across;    // unit vector across the tube, in the x-y plane
};

struct TrackBulb {
  size_t materialIndex = 0;  // entry of the renderer's list
  double fraction = 0;       // the material's fraction parameter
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
  float gateLength = 1.3f;                     // a gate's length across the tube, times the tube width
  float gateWidth = 0.16f;                     // a gate's thickness, times the tube width
  float edgeShade = 0.55f;                     // the tube's rim: its colour times this
  float highlightMix = 0.45f;                  // the tube's middle: its colour this far towards white
  float bulbShade = 0.6f;                      // a bulb's rim: its colour times this
  float bulbHighlight = 0.6f;                  // the opacity of a bulb's glint

  // The material parameter every bulb's fraction is read from (stored as "fractionParameter").
  [[nodiscard]] const std::string& FractionParameter() const { return _fractionParameter; }
  void SetFractionParameter(std::string name);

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
  // The gates of `markers` in 0..1, into `out` (cleared first).
  void BuildGates(std::vector<TrackGate>& out) const;
  // The configured resting material's colour, else entry 0's or the renderer's fallback colour;
  // white without a renderer.
  [[nodiscard]] Color TubeColor() const;
  // The tube's shading from TubeColor, edgeShade and highlightMix.
  [[nodiscard]] TubeShade Shade() const;
  [[nodiscard]] bool closed() const;

  static void DescribeFields(Fields<TrackMesh>& f);

 private:
  std::string _fractionParameter;
  int _fractionId = -1;  // Material::PropertyToID of it; -1 while it is empty
};

}  // namespace engine
