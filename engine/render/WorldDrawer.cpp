/*
 * Draws the world onto a surface from back to front: background, tracks by sorting order, then
 * floating numbers above all tracks. The overload without a view takes view and background from
 * the main camera and hands over to the other, which paints no background itself. Within a track
 * the tube comes first, then gates, then bulbs, so bulbs cover the gates. The working lists are
 * members refilled as drawing proceeds, so one drawer must not run two draws at once.
 */
#include "engine/render/WorldDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/BackgroundGradient.h"
#include "engine/render/FloatingNumberLayer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Spline.h"
#include "engine/scene/Find.h"

namespace engine {

void WorldDrawer::Draw(IDrawSurface& surface) {
  const Camera* camera = Camera::main();
  OrthographicView view;
  // Without a camera the default view is used at the surface's size, over a black background.
  view.screenSize = surface.Size();
  if (camera) view = camera->View(surface.Size());
  const auto* gradient = camera ? camera->GetComponent<BackgroundGradient>() : nullptr;
  if (gradient && gradient->enabled()) {
    // Under translucent colours something must be there first; opaque ones cover everything.
    if (gradient->top.a < 1 || gradient->middle.a < 1 || gradient->bottom.a < 1)
      surface.Clear(gradient->middle);
    gradient->Draw(surface);
  } else {
    surface.Clear(camera ? camera->backgroundColor : Color::Black());
  }
  Draw(surface, view);
}

void WorldDrawer::Draw(IDrawSurface& surface, const OrthographicView& view) {
  _tracks.clear();
  ForEachLoaded<TrackMesh>(FindInactive::Exclude, [&](TrackMesh* track) {
    const MeshRenderer* renderer = track->meshRenderer();
    // The sort below and DrawTrack use the renderer without a null check, so tracks lacking one
    // must be left out here.
    if (track->enabled() && renderer && renderer->enabled() && track->spline()) _tracks.push_back(track);
    return true;
  });
  // Stable, so tracks of equal order keep the order they were found in: orders 2, 0, 2 draw the 0
  // first, then both 2s as found.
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
      // Ends this pop-up only, and its shadow goes with it, even if the shadow has opacity of its
      // own.
      if (color.a <= 0) return;
      const float size = p.fontSize * p.scale * textScale;
      const Vector2 at = view.WorldToScreen(p.position);
      if (Color shadow = p.shadowColor; shadow.a > 0) {
        shadow.a *= p.alpha;
        // The shadow is drawn before the text so the text lies on top; at size 40 it is shifted by
        // 4 on both axes.
        const float offset = size * 0.1f;
        surface.DrawText(p.Text(), {at.x + offset, at.y + offset}, size, shadow, TextAlign::Center);
      }
      surface.DrawText(p.Text(), at, size, color, TextAlign::Center);
    });
    return true;
  });
}

void WorldDrawer::DrawTrack(IDrawSurface& surface, const OrthographicView& view, const TrackMesh& track) {
  const float ppu = view.PixelsPerUnit();
  const float tube = track.width * ppu;
  track.BuildSamples(_worldPoints);
  _screenPoints.clear();
  for (const Vector3& p : _worldPoints) _screenPoints.push_back(view.WorldToScreen(p));
  if (!_screenPoints.empty()) surface.StrokeTube(_screenPoints, tube, track.Shade(), track.closed());

  // Gates under the food, so a player sees where the track pays: a bar across the tube with a post
  // at each end.
  track.BuildGates(_gates);
  // With the default factors and a tube 50 pixels wide, half is 32.5 and bar is 8, so the posts
  // get a radius of 7.2.
  const float half = tube * track.gateLength * 0.5f, bar = tube * track.gateWidth;
  const Color post{track.markerColor.r * 0.8f, track.markerColor.g * 0.8f, track.markerColor.b * 0.8f,
                   std::min(1.0f, track.markerColor.a * 1.5f)};
  for (const TrackGate& gate : _gates) {
    const Vector2 centre = view.WorldToScreen(gate.position);
    // Projecting a second point one unit along gives the direction as the view shows it. Only the
    // direction is kept: (60, 80) has length 100, so a half of 32.5 gives step (19.5, 26).
    const Vector2 across = view.WorldToScreen(gate.position + gate.across) - centre;
    const float length = std::sqrt(across.x * across.x + across.y * across.y);
    // A gate with no extent on screen has no direction to scale; the negated test skips NaN as
    // well.
    if (!(length > 0)) continue;
    const Vector2 step = across * (half / length);
    const std::array<Vector2, 2> ends{centre - step, centre + step};
    surface.StrokePolyline(ends, bar, track.markerColor, false);
    surface.FillCircle(ends[0], bar * 0.9f, post);
    surface.FillCircle(ends[1], bar * 0.9f, post);
  }

  // A bulb: its rim in a darker shade, its body a little above centre, a glint up and to the left.
  track.BuildBulbs(_bulbs);
  for (const TrackBulb& bulb : _bulbs) {
    const Vector2 c = view.WorldToScreen(bulb.position);
    const float r = bulb.radius * ppu;
    const Color body = bulb.color;
    const Color rim{body.r * track.bulbShade, body.g * track.bulbShade, body.b * track.bulbShade, body.a};
    // The glint fades with the bulb: a highlight of 0.6 on a body with alpha 0.5 gives 0.3. A
    // highlight that is zero, negative or NaN gives a fully transparent glint.
    const Color glint{1, 1, 1, track.bulbHighlight > 0 ? std::min(1.0f, track.bulbHighlight) * body.a : 0};
    surface.FillBulb(c, r, rim, body, glint);
  }
}

}  // namespace engine
