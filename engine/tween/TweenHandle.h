#pragma once
// The caller's reference to a tween. Copy it freely: once the tween is killed (by Kill, by KillAll,
// or by its own auto-kill after completing) every copy reads as empty: IsActive() is false, queries
// return false or 0 and operations do nothing. Operations return the handle, so they chain:
//   Tweens::To(get, set, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete(done);
// Main thread only.
//
// Tweens nested in a sequence belong to it: their ease, callbacks and values can still be set, but
// Play, Pause, Restart, Rewind, Complete, Kill, SetDelay and SetSpeedBased are refused with a warning
// (control the sequence instead), and SetUpdate/SetAutoKill have no effect on them.
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tween;

class TweenHandle {
 public:
  TweenHandle() = default;

  // Settings.
  TweenHandle SetEase(Ease ease) const;
  // A custom curve used instead of the named ease; an empty function goes back to the named ease.
  TweenHandle SetEase(EaseCurve curve) const;
  // Seconds before the tween starts; refused once it has started. Negative counts as 0.
  TweenHandle SetDelay(float seconds) const;
  // True: advance by the unscaled frame time (unaffected by the time scale).
  TweenHandle SetUpdate(bool unscaledTime) const;
  // False keeps a completed tween alive (paused at its end) so it can be rewound and played again.
  TweenHandle SetAutoKill(bool autoKill) const;
  // Round written floats and Vector3 components to whole numbers (no effect on other kinds).
  TweenHandle SetSnapping(bool snapping) const;
  // The duration given at creation becomes a speed in units per second (degrees for rotations);
  // the real duration is worked out at start-up from the distance. Refused once started.
  TweenHandle SetSpeedBased(bool speedBased = true) const;
  // Tags the tween for Tweens::Kill(target); not dereferenced.
  TweenHandle SetTarget(const void* target) const;
  // Runs once, after the setter has written the end value (and after that step's OnUpdate).
  TweenHandle OnComplete(std::function<void()> callback) const;
  // Runs after every step that wrote a value.
  TweenHandle OnUpdate(std::function<void()> callback) const;

  // Values, keeping the duration. A changed start value replaces the one read from the getter (and
  // stops it from being read later); a running tween continues from its current time with the new
  // values. Numbers fit float and int tweens (rounded for int); Vector3 fits Vector3 tweens and
  // punches (start = origin, end = punch vector). A value that does not fit is refused with an error.
  template <typename N>
  requires std::is_arithmetic_v<N> TweenHandle ChangeStartValue(N value)
  const { return ChangeNumber(true, static_cast<double>(value)); }
  TweenHandle ChangeStartValue(Vector3 value) const;
  TweenHandle ChangeStartValue(Quaternion value) const;
  TweenHandle ChangeStartValue(Color value) const;
  template <typename N>
  requires std::is_arithmetic_v<N> TweenHandle ChangeEndValue(N value)
  const { return ChangeNumber(false, static_cast<double>(value)); }
  TweenHandle ChangeEndValue(Vector3 value) const;
  TweenHandle ChangeEndValue(Quaternion value) const;
  TweenHandle ChangeEndValue(Color value) const;
  template <typename S, typename E>
  TweenHandle ChangeValues(S start, E end) const {
    ChangeStartValue(start);
    return ChangeEndValue(end);
  }

  // Control.
  TweenHandle Play() const;  // resumes; a completed tween stays complete (Restart replays it)
  TweenHandle Pause() const;
  // Rewind, then play.
  TweenHandle Restart(bool includeDelay = true) const;
  // Back to the start and paused: writes the start value if the tween has started (so the target is
  // where the tween began) and keeps that start value for the replay; with includeDelay the delay runs
  // again, otherwise it counts as elapsed.
  TweenHandle Rewind(bool includeDelay = true) const;
  // Jumps to the end now, even when paused or delayed: writes the end value, runs OnComplete and
  // auto-kills. A sequence runs everything left on its time line in order.
  TweenHandle Complete() const;
  // Kills the tween (and anything nested in it); with `complete`, completes it first.
  void Kill(bool complete = false) const;

  // State.
  [[nodiscard]] bool IsActive() const;    // not killed
  [[nodiscard]] bool IsPlaying() const;   // active, not paused and not complete
  [[nodiscard]] bool IsComplete() const;  // reached its end (and not rewound since)
  // Completed or killed: what a routine waiting for the tween to finish checks each frame.
  [[nodiscard]] bool IsFinished() const;
  // Seconds into the animation (with includeDelay: since the delay began).
  [[nodiscard]] float Elapsed(bool includeDelay = false) const;
  // The animation's length without the delay (the whole time line for a sequence).
  [[nodiscard]] float Duration() const;
  [[nodiscard]] float Delay() const;

  explicit operator bool() const { return IsActive(); }
  friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

 protected:
  TweenHandle(uint32_t slot, uint32_t generation) : _slot(slot), _generation(generation) {}
  [[nodiscard]] Tween* Get() const;

 private:
  friend class TweenManager;
  friend class SequenceHandle;  // reads the tweens handed to it
  TweenHandle ChangeNumber(bool start, double value) const;
  template <typename V>
  TweenHandle ChangeTo(bool start, V value, const char* typeName) const;

  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

}  // namespace engine
