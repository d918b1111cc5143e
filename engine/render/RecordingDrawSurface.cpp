/*
 * Turns each drawing call handled here into one DrawCall appended to a single list, so the list
 * keeps the order in which a frame was drawn. A method sets the kind and the fields its shape
 * uses, and the others keep their defaults, so a reader should look at the kind first. Nothing is
 * filtered: an empty polyline or a fully transparent colour is recorded as well.
 */
#include "engine/render/RecordingDrawSurface.h"

namespace engine {

void RecordingDrawSurface::Clear(Color color) {
  DrawCall& call = _calls.emplace_back();
  call.kind = DrawCall::Kind::Clear;
  call.color = color;
}

void RecordingDrawSurface::FillRect(const Rect& rect, Color color) {
  DrawCall& call = _calls.emplace_back();
  call.kind = DrawCall::Kind::FillRect;
  call.rect = rect;
  call.color = color;
}

void RecordingDrawSurface::FillCircle(Vector2 center, float radius, Color color) {
  DrawCall& call = _calls.emplace_back();
  call.kind = DrawCall::Kind::FillCircle;
  call.position = center;
  call.radius = radius;
  call.color = color;
}

void RecordingDrawSurface::StrokePolyline(std::span<const Vector2> points, float width, Color color,
                                          bool closed) {
  DrawCall& call = _calls.emplace_back();
  call.kind = DrawCall::Kind::StrokePolyline;
  // The span only borrows the caller's points, and WorldDrawer refills its buffer for the next
  // track, so the record needs its own copy.
  call.points.assign(points.begin(), points.end());
  call.width = width;
  call.color = color;
  call.closed = closed;
}

void RecordingDrawSurface::DrawText(std::string_view text, Vector2 position, float size, Color color,
                                    TextAlign align) {
  DrawCall& call = _calls.emplace_back();
  call.kind = DrawCall::Kind::DrawText;
  call.text = std::string(text);
  call.position = position;
  call.size = size;
  call.color = color;
  call.align = align;
}

void RecordingDrawSurface::FillRoundedRect(const Rect& rect, float radius, Color top, Color bottom) {
  DrawCall& call = _calls.emplace_back();
  call.kind = DrawCall::Kind::FillRoundedRect;
  call.rect = rect;
  call.radius = radius;
  call.color = top;
  call.bottom = bottom;
}

void RecordingDrawSurface::StrokeCircle(Vector2 center, float radius, float width, Color color) {
  DrawCall& call = _calls.emplace_back();
  call.kind = DrawCall::Kind::StrokeCircle;
  call.position = center;
  call.radius = radius;
  call.width = width;
  call.color = color;
}

void RecordingDrawSurface::StrokeTube(std::span<const Vector2> points, float width, const TubeShade& shade,
                                      bool closed) {
  DrawCall& call = _calls.emplace_back();
  call.kind = DrawCall::Kind::StrokeTube;
  call.points.assign(points.begin(), points.end());
  call.width = width;
  call.shade = shade;
  // Repeats the body colour, so a check that reads only color works for tubes too.
  call.color = shade.body;
  call.closed = closed;
}

// The pointers lead into _calls: a further recorded call may move the entries and Reset destroys
// them, so use the result before either.
std::vector<const DrawCall*> RecordingDrawSurface::CallsOf(DrawCall::Kind kind) const {
  std::vector<const DrawCall*> out;
  for (const DrawCall& call : _calls)
    if (call.kind == kind) out.push_back(&call);
  return out;
}

}  // namespace engine
