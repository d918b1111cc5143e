/*
 * Supplies the typed part of a tween, the two end values and the accessors, on top of the untyped
 * Tween base. ChangeValue may set either end value beforehand, Startup settles the start value and
 * the duration, and ApplyAt then turns positions into setter calls. ResetForPool clears the typed
 * state before handing over to the base.
 */
#pragma once
// A tween of one value through a getter and a setter: float, int, Vector3, Quaternion or Color.
// Int tweens round each interpolated value to the nearest integer (halves away from zero).
#include <cmath>
#include <functional>
#include <limits>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

template <TweenValue T>
constexpr TweenKind TweenKindOf() {
  if constexpr (std::same_as<T, float>) return TweenKind::Float;
  if constexpr (std::same_as<T, int>) return TweenKind::Int;
  if constexpr (std::same_as<T, Vector3>) return TweenKind::Vector3;
  if constexpr (std::same_as<T, Quaternion>) return TweenKind::Quaternion;
  if constexpr (std::same_as<T, Color>) return TweenKind::Color;
}

template <TweenValue T>
class ValueTween final : public Tween {
 public:
  static constexpr TweenKind kKind = TweenKindOf<T>();
  ValueTween() : Tween(kKind) {}

  std::function<T()> getter;
  std::function<void(T)> setter;
  T start{};
  T end{};

  // The ChangeValue overloads return false when the argument does not fit T, and then leave the
  // tween untouched. A plain number fits float and int tweens only.
  bool ChangeValue(bool toStart, double number) override {
    if constexpr (std::same_as<T, float>) {
      Set(toStart, static_cast<float>(number));
      return true;
    } else if constexpr (std::same_as<T, int>) {
      constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
      // Rounded and clamped while still a double, because converting an out-of-range double or a
      // NaN to int is undefined. So 2.5 becomes 3, 3e9 becomes the largest int, and NaN is
      // refused.
      const double rounded = std::round(number);
      if (std::isnan(rounded)) return false;
      Set(toStart, static_cast<int>(rounded < lo ? lo : rounded > hi ? hi : rounded));
      return true;
    } else {
      return false;
    }
  }
  bool ChangeValue(bool toStart, Vector3 value) override { return SetIf(toStart, value); }
  bool ChangeValue(bool toStart, Quaternion value) override { return SetIf(toStart, value); }
  bool ChangeValue(bool toStart, Color value) override { return SetIf(toStart, value); }

 protected:
  void Startup() override {
    if (!startValueSet) start = getter();
    // For a speed-based tween duration holds a speed until now and is replaced by the time needed:
    // a distance of 10 at speed 5 gives 2. A speed of 0 or less gives 0 instead of dividing.
    // Nested tweens keep their duration as it is.
    if (speedBased && !IsNested()) {
      const float speed = duration;
      duration = speed > 0 ? tweenvalue::Distance(start, end) / speed : 0;
    }
  }

  void ApplyAt(float position, bool atEnd) override {
    // At the end the end value is taken directly, so no rounding error of the interpolation
    // remains; snapping still applies to it.
    T value = atEnd ? end : tweenvalue::Interpolate(start, end, EasedFraction(position));
    if (snapping) value = tweenvalue::Snap(value);
    setter(value);
  }

  void RewindContent() override { setter(snapping ? tweenvalue::Snap(start) : start); }

  void ResetForPool() override {
    // Dropping the callables also releases what they captured, which a pooled tween would
    // otherwise keep alive.
    getter = nullptr;
    setter = nullptr;
    start = end = T{};
    Tween::ResetForPool();
  }

 private:
  void Set(bool toStart, T value) {
    if (toStart) {
      start = value;
      // Keeps Startup from overwriting this value with the getter's.
      startValueSet = true;
    } else {
      end = value;
    }
  }
  template <typename V>
  bool SetIf(bool toStart, V value) {
    if constexpr (std::same_as<T, V>) {
      Set(toStart, value);
      return true;
    } else {
      return false;
    }
  }
};

extern template class ValueTween<float>;
extern template class ValueTween<int>;
extern template class ValueTween<Vector3>;
extern template class ValueTween<Quaternion>;
extern template class ValueTween<Color>;

}  // namespace engine
