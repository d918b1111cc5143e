/*
 * Builds the shaded shapes from the core fills and strokes, for backends that do not override
 * them.
 */
#include "engine/render/DrawSurface.h"

#include <array>
#include <cmath>

namespace engine {

void IDrawSurface::FillRoundedRect(const Rect& rect, float, Color top, Color bottom) {
  FillRect(rect, {(top.r + bottom.r) * 0.5f, (top.g + bottom.g) * 0.5f, (top.b + bottom.b) * 0.5f,
                  (top.a + bottom.a) * 0.5f});
}

void IDrawSurface::StrokeCircle(Vector2 center, float radius, float width, Color color) {
  constexpr int kPoints = 48;
  std::array<Vector2, kPoints> ring;
  for (int i = 0; i < kPoints; ++i) {
    const float angle = static_cast<float>(i) * 6.2831853f / kPoints;
    // Point 0 lies to the right of the centre. The last point stops one step short of a full turn,
    // so the stroke must be closed to complete the ring.
    ring[static_cast<size_t>(i)] = {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
  }
  StrokePolyline(ring, width, color, true);
}

void IDrawSurface::StrokeTube(std::span<const Vector2> points, float width, const TubeShade& shade,
                              bool closed) {
  // Widest first: each narrower stroke covers the middle of the one before, leaving the edge
  // colour visible only at the rim.
  StrokePolyline(points, width, shade.edge, closed);
  StrokePolyline(points, width * 0.75f, shade.body, closed);
  StrokePolyline(points, width * 0.25f, shade.highlight, closed);
}

void IDrawSurface::FillBulb(Vector2 center, float radius, Color rim, Color body, Color glint) {
  FillCircle(center, radius, rim);
  // Subtracting from y moves the disc up.
  FillCircle({center.x, center.y - radius * 0.06f}, radius * 0.8f, body);
  if (glint.a > 0) FillCircle({center.x - radius * 0.3f, center.y - radius * 0.36f}, radius * 0.24f, glint);
}

}  // namespace engine
