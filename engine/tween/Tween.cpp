/*
 * Advances a tween along its time line and contains exceptions from its callbacks. Step and
 * Complete both go through Goto, which waits out the delay, runs Startup once, lets the subclass
 * write through ApplyAt and then runs the callbacks. Caller code may re-enter at several of these
 * points, so Goto compares its step number after each one and gives up if a newer Goto or Rewind
 * has taken over.
 */
#include "engine/tween/Tween.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

std::string_view TweenKindName(TweenKind kind) {
  switch (kind) {
    case TweenKind::Float:
      return "float";
    case TweenKind::Int:
      return "int";
    case TweenKind::Vector3:
      return "Vector3";
    case TweenKind::Quaternion:
      return "Quaternion";
    case TweenKind::Color:
      return "Color";
    case TweenKind::Punch:
      return "punch";
    case TweenKind::Sequence:
      return "sequence";
  }
  return "?";
}

Tween& Tween::Root() {
  Tween* t = this;
  while (t->_owner) t = t->_owner;
  return *t;
}

void Tween::Goto(float time) {
  const uint32_t step = ++_stepId;
  auto interrupted = [&] { return step != _stepId || _killed; };
  // Negated so that NaN becomes 0 along with negative times.
  if (!(time > 0)) time = 0;
  _time = time;
  if (_time + kTweenTimeEpsilon < delay) return;
  if (!_started) {
    _started = true;
    Startup();
    if (interrupted()) return;
  }
  float position = _time - delay;
  // With delay 0.5 and duration 2, Goto(2.6) gives position 2.1, which is cut to 2, and _time to
  // 2.5. Complete depends on this cut, since it passes the largest float.
  const bool atEnd = position + kTweenTimeEpsilon >= duration;
  if (atEnd) {
    position = duration;
    _time = delay + duration;
    _complete = true;  // before any callback, so a re-entrant Complete() is a no-op
  } else if (position < 0) {
    // The epsilon lets a tween start slightly before its delay is over, which makes the position
    // negative.
    position = 0;
  }
  _position = position;
  ApplyAt(position, atEnd);
  if (interrupted()) return;
  InvokeCallback(onUpdate, "OnUpdate");
  if (interrupted() || !atEnd) return;
  InvokeCallback(onComplete, "OnComplete");
  if (interrupted()) return;
  // A nested tween stays alive after completing, because its sequence still points to it and may
  // rewind it.
  if (autoKill && !_owner) TweenManager::Instance().KillNow(*this);
}

void Tween::Complete() {
  if (_killed || _complete) return;
  Goto(kTweenEndOfTime);
}

void Tween::Rewind(bool includeDelay) {
  ++_stepId;
  _time = includeDelay ? 0 : delay;
  _position = 0;
  _complete = false;
  playing = false;
  // Before start-up no content has been written, so there is nothing to restore.
  if (_started) RewindContent();
}

bool Tween::ChangeValue(bool, double) {
  return false;
}
bool Tween::ChangeValue(bool, Vector3) {
  return false;
}
bool Tween::ChangeValue(bool, Quaternion) {
  return false;
}
bool Tween::ChangeValue(bool, Color) {
  return false;
}

// PunchTween and SequenceTween clear their own fields and then call this; _kind and _slot keep
// their values.
void Tween::ResetForPool() {
  ease = Ease::OutQuad;
  customEase = nullptr;
  delay = duration = 0;
  speedBased = snapping = unscaledTime = startValueSet = false;
  autoKill = playing = true;
  target = nullptr;
  onComplete = nullptr;
  onUpdate = nullptr;
  _killed = _started = _complete = false;
  _owner = nullptr;
  _time = _position = 0;
  _stepId = 0;
}

float Tween::EasedFraction(float position) const {
  // Avoids dividing by zero; a custom curve is not consulted in this case.
  if (!(duration > 0)) return 1;
  const float u = position / duration;
  return customEase ? customEase(u) : Evaluate(ease, u);
}

void Tween::InvokeCallback(std::function<void()>& callback, std::string_view which) {
  if (!callback) return;
  // Moved out while it runs: the callback may replace itself (OnComplete inside OnComplete), which
  // would otherwise destroy the function object that is executing.
  std::function<void()> running = std::move(callback);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly for the test
  // at the end.
  callback = nullptr;
  try {
    running();
  } catch (const std::exception& e) {
    Log::ErrorF("Tweens: the {} callback of a {} tween threw: {}", which, TweenKindName(_kind), e.what());
  } catch (...) {
    Log::ErrorF("Tweens: the {} callback of a {} tween threw a non-standard exception", which,
                TweenKindName(_kind));
  }
  // Put back for later updates or a replay, unless the callback installed a replacement while
  // running.
  if (!callback) callback = std::move(running);
}

}  // namespace engine
