#pragma once
// The drawing interface every backend implements (desktop, software-to-PNG, browser). Coordinates
// are pixels from the top-left corner, y down. Colours carry straight (not premultiplied) alpha and
// are blended source-over; a colour with alpha 0 may be skipped. Calls arrive back to front.
#include <span>
#include <string_view>

#include "engine/math/Vector.h"

namespace engine {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

class IDrawSurface {
 public:
  virtual ~IDrawSurface() = default;

  // The surface's size in pixels.
  [[nodiscard]] virtual Vector2 Size() const = 0;
  // Fills the whole surface, ignoring alpha blending.
  virtual void Clear(Color color) = 0;
  virtual void FillRect(const Rect& rect, Color color) = 0;
  virtual void FillCircle(Vector2 center, float radius, Color color) = 0;
  // A line of `width` pixels through `points`, with round joins and caps (a tube seen from above);
  // closed joins the last point back to the first. Fewer than two points draw a dot, or nothing.
  virtual void StrokePolyline(std::span<const Vector2> points, float width, Color color, bool closed) = 0;
  // `size` is the font's pixel height. The text is centred vertically on position.y; position.x is
  // its left edge, centre or right edge as `align` says.
  virtual void DrawText(std::string_view text, Vector2 position, float size, Color color,
                        TextAlign align) = 0;
};

}  // namespace engine
