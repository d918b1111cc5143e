#pragma once
// The backdrop a camera clears to, as a gradient: `top` at the top edge, `middle` at `middleAt` of
// the height down, `bottom` at the bottom edge; darker ends give the view a soft vignette. Placed on
// the camera's object; without it the camera clears to its background colour.
#include "engine/core/Component.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"
#include "engine/render/DrawSurface.h"

namespace engine {

class BackgroundGradient final : public Behaviour {
 public:
  Color top{0.1f, 0.06f, 0.1f, 1};
  Color middle{0.2f, 0.12f, 0.2f, 1};
  Color bottom{0.06f, 0.04f, 0.06f, 1};
  float middleAt = 0.45f;  // 0..1 down the view

  // Fills the whole surface (replacing what was there where the colours are opaque).
  void Draw(IDrawSurface& surface) const;

  static void DescribeFields(Fields<BackgroundGradient>& f);
};

}  // namespace engine
