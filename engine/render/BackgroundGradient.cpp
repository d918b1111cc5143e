#include "engine/render/BackgroundGradient.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeRegistry.h"

namespace engine {

void BackgroundGradient::Draw(IDrawSurface& surface) const {
  const Vector2 size = surface.Size();
  const float at = std::isfinite(middleAt) ? std::clamp(middleAt, 0.0f, 1.0f) : 0.5f;
  // The two bands share their boundary row; integer edges keep it free of a seam.
  const float split = std::round(size.y * at);
  surface.FillRoundedRect({0, 0, size.x, split}, 0, top, middle);
  surface.FillRoundedRect({0, split, size.x, size.y - split}, 0, middle, bottom);
}

void BackgroundGradient::DescribeFields(Fields<BackgroundGradient>& f) {
  f.Add("top", &BackgroundGradient::top)
      .Add("middle", &BackgroundGradient::middle)
      .Add("bottom", &BackgroundGradient::bottom)
      .Add("middleAt", &BackgroundGradient::middleAt);
}

}  // namespace engine
