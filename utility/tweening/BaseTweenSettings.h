#pragma once
// Common tween settings kept with a script's data and applied to any tween: a start delay, an ease
// (or a curve drawn in the data) and, optionally, a speed instead of a duration.
// Stored as {"duration": 1, "delay": 0, "speedBased": false, "customCurve": false, "ease": 5,
// "curve": {"keys": [...]}} (ease by its number, see engine/tween/Ease.h).
#include <concepts>

#include "engine/data/FieldsFwd.h"
#include "engine/tween/Ease.h"
#include "engine/tween/KeyframeCurve.h"
#include "engine/tween/TweenHandle.h"

namespace Vantro::Keldra::Common::Utility {

class BaseTweenSettings {
 public:
  float duration = 1;  // seconds; units per second when speedBased
  float delay = 0;     // seconds before the tween starts
  bool speedBased = false;
  bool customCurve = false;  // ease with `curve` instead of `ease`
  engine::Ease ease = engine::Ease::OutQuad;
  engine::KeyframeCurve curve = engine::KeyframeCurve::Linear();

  [[nodiscard]] float Duration() const { return duration; }
  // The same field, read as a speed.
  [[nodiscard]] float Speed() const { return duration; }
  [[nodiscard]] float TotalDuration() const { return duration + delay; }

  // Sets the tween's delay, its ease (the curve when customCurve, else `ease`) and, when
  // speedBased, makes its duration a speed. The duration itself is the tween's own. Returns the
  // same handle. (A tween nested in a sequence refuses the delay and speed, with a warning.)
  template <std::derived_from<engine::TweenHandle> H>
  H ApplySettings(H tween) const {
    Apply(tween);
    return tween;
  }

  static void DescribeFields(engine::Fields<BaseTweenSettings>& f);

 private:
  void Apply(const engine::TweenHandle& tween) const;
};

}  // namespace Vantro::Keldra::Common::Utility
