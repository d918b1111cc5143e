#pragma once
// Small scalar helpers.
namespace Vantro::Keldra::Common::Utility {

class MathUtility {
 public:
  // (val - min) / (max - min), unclamped.
  [[nodiscard]] static constexpr float InverseLerpUnclamped(float min, float max, float val) {
    return (val - min) / (max - min);
  }
  // 1 above zero, -1 below, 0 otherwise (NaN included).
  [[nodiscard]] static constexpr float Sign(float f) { return f > 0 ? 1.0f : f < 0 ? -1.0f : 0.0f; }
};

}  // namespace Vantro::Keldra::Common::Utility
