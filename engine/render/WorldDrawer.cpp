#include "engine/render/WorldDrawer.h"

#include <algorithm>

#include "engine/render/FloatingNumberLayer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Spline.h"
#include "engine/scene/Find.h"

namespace engine {

void WorldDrawer::Draw(IDrawSurface& surface) {
  const Camera* camera = Camera::main();
  OrthographicView view;
  view.screenSize = surface.Size();
  if (camera) view = camera->View(surface.Size());
  surface.Clear(camera ? camera->backgroundColor : Color::Black());
  Draw(surface, view);
}

void WorldDrawer::Draw(IDrawSurface& surface, const OrthographicView& view) {
  _tracks.clear();
  ForEachLoaded<TrackMesh>(FindInactive::Exclude, [&](TrackMesh* track) {
    const MeshRenderer* renderer = track->meshRenderer();
    if (track->enabled() && renderer && renderer->enabled() && track->spline()) _tracks.push_back(track);
    return true;
  });
  std::stable_sort(_tracks.begin(), _tracks.end(), [](const TrackMesh* a, const TrackMesh* b) {
    return a->meshRenderer()->sortingOrder() < b->meshRenderer()->sortingOrder();
  });
  for (const TrackMesh* track : _tracks) DrawTrack(surface, view, *track);

  const float textScale = view.ReferenceScale();
  ForEachLoaded<FloatingNumberLayer>(FindInactive::Exclude, [&](FloatingNumberLayer* layer) {
    if (!layer->enabled()) return true;
    layer->pool().ForEachLive([&](const FloatingNumberPopUp& p) {
      Color color = p.color;
      color.a *= p.alpha;
      if (color.a <= 0) return;
      surface.DrawText(p.Text(), view.WorldToScreen(p.position), p.fontSize * textScale, color,
                       TextAlign::Center);
    });
    return true;
  });
}

void WorldDrawer::DrawTrack(IDrawSurface& surface, const OrthographicView& view, const TrackMesh& track) {
  const float ppu = view.PixelsPerUnit();
  track.BuildSamples(_worldPoints);
  _screenPoints.clear();
  for (const Vector3& p : _worldPoints) _screenPoints.push_back(view.WorldToScreen(p));
  if (!_screenPoints.empty())
    surface.StrokePolyline(_screenPoints, track.width * ppu, track.TubeColor(), track.closed());

  // Marks under the food, so a player sees where the track pays.
  track.BuildMarkers(_worldPoints);
  for (const Vector3& m : _worldPoints)
    surface.FillCircle(view.WorldToScreen(m), track.width * 0.28f * ppu, track.markerColor);

  track.BuildBulbs(_bulbs);
  for (const TrackBulb& bulb : _bulbs)
    surface.FillCircle(view.WorldToScreen(bulb.position), bulb.radius * ppu, bulb.color);
}

}  // namespace engine
