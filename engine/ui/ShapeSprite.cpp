/*
 * Builds a sprite from layered rounded rectangles and a stroked circle. Lengths, shades and gloss
 * pass through a finiteness check first, so a NaN is either replaced or its layer left out. The
 * outline is a whole filled shape that the inset body then covers, which is why the order of the
 * layers matters.
 */
#include "engine/ui/ShapeSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {

// The finiteness test is needed because clamp returns a NaN unchanged; here it becomes `lo`, as do
// both infinities. A cornerRadius of 0.7 becomes 0.5.
float Fraction(float v, float lo, float hi) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
}

// A shade that is not finite counts as 1 and a negative one as 0. Channels stop at 1: 0.95 at
// shade 1.1 would be 1.045. The shade leaves opacity alone.
Color Shaded(Color c, float k, float alpha) {
  k = std::isfinite(k) ? std::max(k, 0.0f) : 1.0f;
  return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a * alpha};
}

Color Tinted(Color c, Color tint, float alpha) {
  return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

Rect Inset(const Rect& r, float by) {
  return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

}  // namespace

void ShapeSprite::Draw(IDrawSurface& surface, const Rect& pixels, Color color, Color tint,
                       float alpha) const {
  if (!(pixels.width > 0 && pixels.height > 0)) return;
  const float side = std::min(pixels.width, pixels.height);
  const float radius = Fraction(cornerRadius, 0, 0.5f) * side;
  // `alpha` is left out here because Shaded applies it later; applying it in both places would
  // count it twice.
  const Color body = Tinted(color, tint, 1);

  if (shadowColor.a > 0 && std::isfinite(shadowOffset.x) && std::isfinite(shadowOffset.y)) {
    Rect shadow = pixels;
    shadow.x += shadowOffset.x * side;
    shadow.y -= shadowOffset.y * side;  // surface y runs down
    // Under an opaque body a shadow cast straight down shows only below it: its lower band is
    // drawn, tall enough for its full bottom corners, its rounded top hidden behind the body.
    const float drop = -shadowOffset.y * side;
    if (body.a * alpha >= 1 && drop > 0 && std::abs(shadowOffset.x * side) < 1) {
      // With a side of 100, a radius of 20 and the default offset, the drop is 5 and the band is
      // the shadow's lowest 46 pixels.
      const float band = std::min(shadow.height, 2 * radius + drop + 1);
      shadow.y += shadow.height - band;
      shadow.height = band;
    }
    // The body's opacity counts as well, so the shadow fades together with a translucent image.
    const Color c{shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * alpha * body.a};
    surface.FillRoundedRect(shadow, radius, c, c);
  }
  Rect inner = pixels;
  const float outline = Fraction(outlineWidth, 0, 0.5f) * side;
  if (outline > 0 && outlineColor.a > 0) {
    const Color c = Tinted(outlineColor, tint, alpha);
    surface.FillRoundedRect(pixels, radius, c, c);
    inner = Inset(pixels, outline);
  }
  const float innerRadius = std::max(0.0f, radius - outline);
  surface.FillRoundedRect(inner, innerRadius, Shaded(body, topShade, alpha),
                          Shaded(body, bottomShade, alpha));

  const float ring = Fraction(ringRadius, 0, 1);
  if (ring > 0 && outlineColor.a > 0) {
    // The ring's radius is measured inside the outline: a side of 100, an outline of 5 pixels and
    // a ringRadius of 0.8 give 36 pixels.
    const Vector2 centre{pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f};
    surface.StrokeCircle(centre, ring * (side * 0.5f - outline), Fraction(ringWidth, 0, 1) * side,
                         Tinted(outlineColor, tint, alpha));
  }
  const float shine = Fraction(gloss, 0, 1);
  if (shine > 0 && inner.width > 0 && inner.height > 0) {
    // Over the upper part, fading downwards; inset so the body's edge stays visible around it.
    const float pad = side * 0.06f;
    Rect top = Inset(inner, pad);
    // Replaces the full height left by Inset. On a 100-pixel square without outline the pad is 6
    // and the height 39, so the gloss ends 45 pixels down.
    top.height = std::max(0.0f, inner.height * 0.45f - pad);
    surface.FillRoundedRect(top, std::max(0.0f, innerRadius - pad), {1, 1, 1, shine * alpha * body.a},
                            {1, 1, 1, 0});
  }
}

void ShapeSprite::DescribeFields(Fields<ShapeSprite>& f) {
  f.Add("cornerRadius", &ShapeSprite::cornerRadius)
      .Add("topShade", &ShapeSprite::topShade)
      .Add("bottomShade", &ShapeSprite::bottomShade)
      .Add("outlineColor", &ShapeSprite::outlineColor)
      .Add("outlineWidth", &ShapeSprite::outlineWidth)
      .Add("shadowColor", &ShapeSprite::shadowColor)
      .Add("shadowOffset", &ShapeSprite::shadowOffset)
      .Add("ringRadius", &ShapeSprite::ringRadius)
      .Add("ringWidth", &ShapeSprite::ringWidth)
      .Add("gloss", &ShapeSprite::gloss);
}

}  // namespace engine
