/*
 * Converts between world and screen positions for an orthographic view, and picks the main camera.
 * Camera::View copies position and size into an OrthographicView, so a view does not follow later
 * changes to its camera.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Find.h"

namespace engine {

float OrthographicView::PixelsPerUnit() const {
  // A size of 0 or less (or NaN) would fold the world into a line: fall back to one pixel per unit.
  return orthographicSize > 0 ? screenSize.y / (2 * orthographicSize) : 1.0f;
}

Vector2 OrthographicView::WorldToScreen(Vector3 world) const {
  float ppu = PixelsPerUnit();
  // Screen y grows downwards, hence the minus. With size 5 on 1080x1920 a unit is 192 pixels, so a
  // point one unit above the centre lands at y = 960 - 192 = 768.
  return {screenSize.x * 0.5f + (world.x - center.x) * ppu, screenSize.y * 0.5f - (world.y - center.y) * ppu};
}

Vector3 OrthographicView::ScreenToWorld(Vector2 screen) const {
  float ppu = PixelsPerUnit();
  return {center.x + (screen.x - screenSize.x * 0.5f) / ppu,
          center.y - (screen.y - screenSize.y * 0.5f) / ppu, 0};
}

Camera* Camera::main() {
  Camera* found = nullptr;
  ForEachLoaded<Camera>(FindInactive::Exclude, [&](Camera* c) {
    // Returning true moves on to the next camera; false ends the search.
    if (!c->enabled()) return true;
    found = c;
    return false;
  });
  return found;
}

OrthographicView Camera::View(Vector2 screenSize) const {
  OrthographicView view;
  Vector3 p = transform() ? transform()->position() : Vector3{};
  view.center = {p.x, p.y};
  view.orthographicSize = orthographicSize;
  view.screenSize = screenSize;
  return view;
}

void Camera::DescribeFields(Fields<Camera>& f) {
  f.Add(
       "orthographicSize", &Camera::orthographicSize, [](float size) { return size > 0; }, "a size above 0")
      .Add("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
