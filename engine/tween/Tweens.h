#pragma once
// The tweening library's front door. Everything runs on the main thread; the engine advances all
// tweens once per frame with Tweens::Update, after the timed routines.
//
// A tween animates a value through a getter and a setter: the start value is read from the getter
// when the tween starts (after its delay, at its first update), unless ChangeStartValue set it; each
// update writes the eased value through the setter; the last write is exactly the end value, and
// then OnComplete runs once. A tween with duration 0 completes on its first update. Tweens play at
// once and are killed after completing unless SetAutoKill(false). Int tweens round each written
// value to the nearest integer (halves away from zero); rotations interpolate spherically.
//
// Failures never reach the caller of Update: a throwing getter or setter kills its tween with an
// error in the log (a destroyed target stops its animation), and a throwing callback is logged while
// the tween carries on.
//
// Each engine owns its tweens (they end with it). With no engine running, nothing is created (an
// error in the log, an empty handle) and the rest reads as no tween at all.
#include <concepts>
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenValue.h"

namespace engine {

// The value type a getter returns.
template <typename Getter>
using TweenValueOf = std::remove_cvref_t<std::invoke_result_t<Getter&>>;

class Tweens {
 public:
  // A float, int, Vector3, Quaternion or Color tween, chosen by what the getter returns. An empty
  // getter or setter gives an empty handle and an error in the log. Negative durations count as 0.
  template <typename Getter, typename Setter, typename T = TweenValueOf<Getter>>
  requires TweenValue<T> && std::invocable<Setter&, T>
  static TweenHandle To(Getter getter, Setter setter, std::type_identity_t<T> endValue, float duration) {
    return Make(std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)), endValue,
                duration);
  }

  // Vibrates a Vector3 (typically a scale or position) around the value it has when the punch starts
  // and returns exactly to it: `vibrato` oscillations under a linearly decaying envelope, first
  // towards `punch`; `elasticity` (0..1) scales the swings past the origin (0: never past it).
  // The curve is written out in PunchCurve.h. Eased linearly unless SetEase says otherwise.
  static TweenHandle Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                           Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

  // An empty sequence, playing; an empty one completes on its first update.
  static SequenceHandle Sequence();

  // Advances every playing tween by the scaled frame time, or by the unscaled one for tweens with
  // SetUpdate(true), in creation order. Negative or NaN times count as 0.
  static void Update(float scaledDt, float unscaledDt);

  // Kills every tween alive now (completing each first when asked); returns how many.
  static size_t KillAll(bool complete = false);
  // Kills the tweens tagged with SetTarget(target); returns how many.
  static size_t Kill(const void* target, bool complete = false);
  // Standalone tweens and sequences alive (tweens nested in a sequence count as part of it).
  [[nodiscard]] static size_t ActiveCount();

  // The ease new tweens start with (punches excepted). OutQuad unless changed.
  [[nodiscard]] static Ease DefaultEase();
  static void SetDefaultEase(Ease ease);

  // Tween objects ever allocated and the ones waiting in the pool.
  struct PoolStats {
    size_t allocations = 0;
    size_t pooled = 0;
  };
  [[nodiscard]] static PoolStats Stats();

 private:
  static TweenHandle Make(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                          float duration);
  static TweenHandle Make(std::function<int()> getter, std::function<void(int)> setter, int endValue,
                          float duration);
  static TweenHandle Make(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                          Vector3 endValue, float duration);
  static TweenHandle Make(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                          Quaternion endValue, float duration);
  static TweenHandle Make(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                          float duration);
};

}  // namespace engine
