#include "engine/tween/SequenceTween.h"

#include <algorithm>

namespace engine {
namespace {
float NonNegative(float seconds) {
  return seconds > 0 ? seconds : 0;
}
}  // namespace

std::string SequenceTween::RefusalFor(const Tween& child) const {
  if (IsStarted()) return "the sequence has already started";
  if (IsNested()) return "the sequence is itself nested in a sequence";
  if (&child == this) return "a sequence cannot contain itself";
  if (child.IsNested()) return "the tween is already nested in a sequence";
  if (child.IsStarted() || child.Time() > 0) return "the tween has already started";
  return {};
}

void SequenceTween::InsertTween(float time, Tween& child) {
  time = NonNegative(time);
  child._owner = this;
  child.playing = true;
  InsertSorted(Element{time, &child, nullptr, false});
  _lastTweenTime = time;
  duration = std::max(duration, time + NonNegative(child.delay) + NonNegative(child.duration));
}

void SequenceTween::InsertCallback(float time, std::function<void()> callback) {
  time = NonNegative(time);
  InsertSorted(Element{time, nullptr, std::move(callback), false});
  duration = std::max(duration, time);
}

void SequenceTween::AppendInterval(float seconds) {
  duration += NonNegative(seconds);
}

void SequenceTween::InsertSorted(Element element) {
  auto at = std::upper_bound(_elements.begin(), _elements.end(), element.time,
                             [](float t, const Element& e) { return t < e.time; });
  _elements.insert(at, std::move(element));
}

void SequenceTween::ApplyAt(float position, bool atEnd) {
  const uint32_t step = StepId();
  // By index: nothing is added once started, and a killed sequence keeps its elements until it is
  // recycled after the update, but a callback may still kill or rewind us (checked after each one).
  for (size_t i = 0; i < _elements.size(); ++i) {
    Element& e = _elements[i];
    if (!atEnd && e.time > position + kTweenTimeEpsilon) break;
    if (e.tween) {
      // At the end every child completes, whatever float rounding did to time - e.time.
      if (!e.tween->IsComplete()) e.tween->Goto(atEnd ? kTweenEndOfTime : position - e.time);
    } else if (!e.fired) {
      e.fired = true;
      InvokeCallback(e.callback, "sequence");
    }
    if (step != StepId() || IsKilled()) return;
  }
}

void SequenceTween::RewindContent() {
  // Latest first, so a property animated by several children ends on the earliest start value.
  for (size_t i = _elements.size(); i-- > 0;) {
    Element& e = _elements[i];
    if (e.tween) {
      e.tween->Rewind(true);
    } else {
      e.fired = false;
    }
  }
}

void SequenceTween::ResetForPool() {
  _elements.clear();
  _lastTweenTime = 0;
  Tween::ResetForPool();
}

}  // namespace engine
