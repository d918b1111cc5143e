#pragma once
// A sprite drawn from shapes, so every backend draws it at any size: a rounded rectangle (a circle
// or pill with cornerRadius 0.5) in the image's colour shaded from top to bottom, with an optional
// drop shadow, outline, inner ring (a coin's rim) and gloss over its upper part. An Image names it
// by resource name in `sprite`. Lengths are fractions of the rectangle's shorter side.
//
// Drawn in this order: shadow, outline, body, ring, gloss. The outline and ring take the image's
// tint (a disabled button greys them too); the shadow keeps its own colour.
#include "engine/core/ScriptableObject.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"
#include "engine/render/DrawSurface.h"

namespace engine {

class ShapeSprite final : public ScriptableObject {
 public:
  float cornerRadius = 0.2f;  // 0 square corners, 0.5 round ends
  float topShade = 1.1f;      // the body's colour times this at its top edge
  float bottomShade = 0.85f;  // and at its bottom edge
  Color outlineColor = Color::Clear();
  float outlineWidth = 0;
  Color shadowColor = Color::Clear();
  Vector2 shadowOffset{0, -0.05f};  // reference directions: negative y is down
  float ringRadius = 0;             // of the inscribed circle's radius; 0: no ring
  float ringWidth = 0.06f;
  float gloss = 0;  // opacity of the white gloss at its top

  // Draws the sprite into `pixels` (surface pixels, y down) in `color`; `tint` multiplies the
  // outline and ring; `alpha` every colour's opacity.
  void Draw(IDrawSurface& surface, const Rect& pixels, Color color, Color tint, float alpha) const;

  static void DescribeFields(Fields<ShapeSprite>& f);
};

}  // namespace engine
