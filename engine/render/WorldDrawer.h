#pragma once
// Turns the world of the loaded scenes into drawing calls: every active TrackMesh (its shaded tube,
// its gates, then its bulbs), back to front by its renderer's sorting order (scene order among
// equals), then every live floating number on top (its shadow first, when its style has one). Tracks without
// an enabled MeshRenderer or without a Spline are not drawn. Working buffers are kept between frames
// (cleared, never shrunk).
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawSurface.h"
#include "engine/render/TrackMesh.h"

namespace engine {

class WorldDrawer {
 public:
  // Clears the surface with the main camera's background (its BackgroundGradient when it has an
  // enabled one) and draws what it sees; without a camera, clears to black and uses a default view
  // (centre 0,0, orthographic size 5).
  void Draw(IDrawSurface& surface);
  // Draws through `view` without clearing.
  void Draw(IDrawSurface& surface, const OrthographicView& view);

 private:
  void DrawTrack(IDrawSurface& surface, const OrthographicView& view, const TrackMesh& track);

  std::vector<const TrackMesh*> _tracks;
  std::vector<Vector3> _worldPoints;
  std::vector<Vector2> _screenPoints;
  std::vector<TrackBulb> _bulbs;
  std::vector<TrackGate> _gates;
};

}  // namespace engine
