#pragma once
// A time line of nested tweens and callbacks. The sequence owns its nested tweens: they no longer run
// on their own, are driven by the sequence's time and are killed with it. A nested tween occupies
// [time, time + its delay + its duration], laid out when it is inserted. The time line can only be
// built before the sequence starts. Elements are kept sorted by time (ties in insertion order), and
// each update visits them in that order, so a tween appended after another reads its start value
// after the first one has written its end value.
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class SequenceTween final : public Tween {
 public:
  static constexpr TweenKind kKind = TweenKind::Sequence;
  SequenceTween() : Tween(kKind) {}

  struct Element {
    float time = 0;
    Tween* tween = nullptr;          // a nested tween, or
    std::function<void()> callback;  // a callback at `time`
    bool fired = false;
  };

  // The end of the time line so far: where Append puts the next element.
  [[nodiscard]] float EndTime() const { return duration; }
  // Where the last inserted tween begins: where Join puts the next one.
  [[nodiscard]] float LastTweenTime() const { return _lastTweenTime; }
  [[nodiscard]] const std::vector<Element>& Elements() const { return _elements; }

  // Why `child` cannot be nested here (empty when it can): the time line is locked once started,
  // and only a fresh standalone tween, not yet started, can be nested.
  [[nodiscard]] std::string RefusalFor(const Tween& child) const;
  // Caller checked RefusalFor. `time` below 0 counts as 0.
  void InsertTween(float time, Tween& child);
  void InsertCallback(float time, std::function<void()> callback);
  void AppendInterval(float seconds);

 protected:
  void ApplyAt(float position, bool atEnd) override;
  void RewindContent() override;
  void ResetForPool() override;

 private:
  void InsertSorted(Element element);
  std::vector<Element> _elements;  // capacity is kept across reuse
  float _lastTweenTime = 0;
};

}  // namespace engine
