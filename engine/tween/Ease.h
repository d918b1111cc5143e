#pragma once
// Easing curves: map a tween's linear progress (0..1) to eased progress. Every named curve gives
// exactly 0 at 0 and 1 at 1; the Back and Elastic curves leave [0, 1] in between.
#include <functional>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : int {
  Linear = 0,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// `t` is clamped to [0, 1] (NaN counts as 0). An unknown enum value evaluates as Linear.
[[nodiscard]] float Evaluate(Ease ease, float t);

// A caller-supplied curve, such as an animation curve asset: progress 0..1 in, eased progress out.
using EaseCurve = std::function<float(float)>;

// The enumerator's own spelling ("OutQuad"), the form data files use; "?" for an unknown value.
[[nodiscard]] std::string_view EaseName(Ease ease);
// Exact, case-sensitive inverse of EaseName; nullopt for any other text.
[[nodiscard]] std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
