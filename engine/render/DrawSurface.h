#pragma once
// The drawing interface every backend implements (desktop, software-to-PNG, browser). Coordinates
// are pixels from the top-left corner, y down. Colours carry straight (not premultiplied) alpha and
// are blended source-over; a colour with alpha 0 may be skipped. Calls arrive back to front.
//
// The first six calls are the core every backend draws natively. The four shaded shapes after them
// have fallbacks built from the core (DrawSurface.cpp), so a new backend draws everything from day
// one and overrides them when it can do better (a canvas gradient, an arc, nested strokes).
#include <span>
#include <string_view>

#include "engine/math/Vector.h"

namespace engine {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

// The colours across a tube's width: `highlight` along its centre line, `body` over the middle half
// of each side, `edge` at its rim, blended smoothly between (a lit, rounded tube seen from above).
struct TubeShade {
  Color edge;
  Color body;
  Color highlight;
};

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

  // A rectangle with corners rounded by `radius` pixels (clamped to half the shorter side), filled
  // with a vertical gradient from `top` to `bottom`. Radius 0 and top == bottom is FillRect.
  // Fallback: FillRect in the mean colour, corners left square.
  virtual void FillRoundedRect(const Rect& rect, float radius, Color top, Color bottom);
  // A ring: the circle of `radius` around `center` stroked `width` pixels wide.
  // Fallback: a closed StrokePolyline of 48 points.
  virtual void StrokeCircle(Vector2 center, float radius, float width, Color color);
  // StrokePolyline shaded across its width by `shade`.
  // Fallback: three nested strokes, full width in edge, 3/4 in body, 1/4 in highlight.
  virtual void StrokeTube(std::span<const Vector2> points, float width, const TubeShade& shade, bool closed);
  // A food's bulb seen from above: a disc of `radius` in `rim`, over it a disc of 0.8 radius raised
  // by 0.06 radius in `body`, over that a glint of 0.24 radius, 0.3 radius left and 0.36 up, in
  // `glint`. Fallback: those three discs through FillCircle. A backend may place the bulb up to an
  // eighth of a pixel off in each axis (a kept picture per sub-pixel position).
  virtual void FillBulb(Vector2 center, float radius, Color rim, Color body, Color glint);
};

}  // namespace engine
