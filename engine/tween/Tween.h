#pragma once
// One animation as the tween manager keeps it. Callers never hold a Tween: they hold a TweenHandle,
// which reads as empty once the tween is killed. Tween objects are owned by the TweenManager and
// recycled through its pool; only engine/tween code includes this header. Main thread only.
//
// Time line of a tween: `delay` seconds of waiting, then `duration` seconds of animation. The value
// kinds (ValueTween, PunchTween) read their start value when the delay is over; a SequenceTween drives
// its nested tweens from its own time line instead.
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

namespace engine {

class SequenceTween;

enum class TweenKind : uint8_t { Float, Int, Vector3, Quaternion, Color, Punch, Sequence };
inline constexpr size_t kTweenKindCount = 7;

// "float", "int", "Vector3", "Quaternion", "Color", "punch", "sequence": for messages.
[[nodiscard]] std::string_view TweenKindName(TweenKind kind);

// Accumulated frame times rarely sum to a duration exactly (ten steps of 0.1 give 0.99999994);
// a tween this close to its end counts as there, so it ends on the frame one expects.
inline constexpr float kTweenTimeEpsilon = 1e-5f;
// "As far as the time line goes": Complete jumps here.
inline constexpr float kTweenEndOfTime = std::numeric_limits<float>::max();

class Tween {
 public:
  explicit Tween(TweenKind kind) : _kind(kind) {}
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings, written through TweenHandle.
  Ease ease = Ease::OutQuad;
  EaseCurve customEase;          // replaces `ease` when set
  float delay = 0;               // seconds before the animation starts
  float duration = 0;            // seconds; a speed (units per second) until start-up when speedBased
  bool speedBased = false;       // standalone tweens only; sequences lay their children out in seconds
  bool snapping = false;         // round written floats and vectors to whole numbers
  bool autoKill = true;          // kill when complete; off keeps the tween for Rewind/Restart
  bool unscaledTime = false;     // advance by the unscaled frame time
  bool playing = true;           // false while paused
  bool startValueSet = false;    // ChangeStartValue was used: start-up keeps it instead of reading
  const void* target = nullptr;  // caller's tag for Tweens::Kill(target)
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  [[nodiscard]] TweenKind Kind() const { return _kind; }
  [[nodiscard]] bool IsKilled() const { return _killed; }
  [[nodiscard]] bool IsStarted() const { return _started; }
  [[nodiscard]] bool IsComplete() const { return _complete; }
  [[nodiscard]] bool IsNested() const { return _owner != nullptr; }
  [[nodiscard]] SequenceTween* Owner() const { return _owner; }
  [[nodiscard]] Tween& Root();
  [[nodiscard]] float Time() const { return _time; }          // seconds since the delay began
  [[nodiscard]] float Position() const { return _position; }  // seconds into the animation
  [[nodiscard]] uint32_t StepId() const { return _stepId; }

  // Moves forward to `time` seconds after the start of the delay: starts the tween when its delay
  // is over, writes the value, then runs OnUpdate and, on reaching the end, OnComplete (once) and the
  // auto-kill. Returns early when a callback killed, rewound or restarted the tween. The getter,
  // setter or custom curve may throw; the exception leaves through here to the manager.
  void Goto(float time);
  void Step(float dt) { Goto(_time + dt); }
  // Jumps to the end as Goto does; nothing happens if already complete or killed.
  void Complete();
  // Back to the beginning, paused; the value kinds write their start value if they have started.
  // The start value is kept (a replay animates the same way). Not complete any more.
  void Rewind(bool includeDelay);

  // Retargeting; false when the value does not fit this kind of tween.
  virtual bool ChangeValue(bool start, double number);
  virtual bool ChangeValue(bool start, Vector3 value);
  virtual bool ChangeValue(bool start, Quaternion value);
  virtual bool ChangeValue(bool start, Color value);

 protected:
  // Reads the start value (unless startValueSet) and turns a speed into a duration.
  virtual void Startup() {}
  // Writes the value at `position` seconds into the animation; at the end exactly the end value.
  virtual void ApplyAt(float position, bool atEnd) = 0;
  // Writes the start value again (Rewind after start-up).
  virtual void RewindContent() = 0;
  // Back to a freshly constructed state for the pool; releases every callback and its captures.
  virtual void ResetForPool();

  // Eased progress at `position`: the custom curve if set, else `ease`; 1 for a zero duration.
  [[nodiscard]] float EasedFraction(float position) const;
  // Runs a caller's callback. An exception it throws is logged and swallowed: one faulty callback
  // must not stop the other tweens or skip the tween's own completion.
  void InvokeCallback(std::function<void()>& callback, std::string_view which);

 private:
  friend class TweenManager;
  friend class SequenceTween;
  friend class TweenPool;

  TweenKind _kind;
  uint32_t _slot = 0;  // index in the manager's slot table
  bool _killed = false;
  bool _started = false;
  bool _complete = false;
  SequenceTween* _owner = nullptr;  // the sequence this tween is nested in
  float _time = 0;
  float _position = 0;
  uint32_t _stepId = 0;  // bumped by every Goto and Rewind, so an outer Goto notices
};

}  // namespace engine
