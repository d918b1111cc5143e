#pragma once
// The caller's reference to a sequence (see TweenHandle for liveness and chaining). A sequence owns
// the tweens put into it: they stop running on their own, follow the sequence's time line and die
// with it. Build the time line before the sequence first updates; afterwards, and for tweens that
// have started, are nested elsewhere or are empty, the building calls are refused with an error.
// A nested tween's delay and duration are read when it is added, so set them first.
// The time line runs linearly (SetEase has no effect on a sequence). The tween settings inherited from
// TweenHandle return a TweenHandle: finish building first.
#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine {

class SequenceHandle : public TweenHandle {
 public:
  SequenceHandle() = default;

  // At the end of the time line.
  SequenceHandle Append(const TweenHandle& tween) const;
  // Parallel to the tween added last (at 0 when there is none yet).
  SequenceHandle Join(const TweenHandle& tween) const;
  // At `time` seconds; the time line grows to hold it.
  SequenceHandle Insert(float time, const TweenHandle& tween) const;
  // Lengthens the time line by `seconds` of nothing.
  SequenceHandle AppendInterval(float seconds) const;
  // A callback at the end of the time line; callbacks at the same time run in insertion order.
  SequenceHandle AppendCallback(std::function<void()> callback) const;
  SequenceHandle InsertCallback(float time, std::function<void()> callback) const;

 private:
  friend class Tweens;
  explicit SequenceHandle(const TweenHandle& handle) : TweenHandle(handle) {}
  SequenceHandle Add(const char* operation, float time, bool join, const TweenHandle& tween) const;
};

}  // namespace engine
