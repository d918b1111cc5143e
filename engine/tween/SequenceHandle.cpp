/*
 * Turns a caller's building calls into changes of a sequence's time line. Each call resolves the
 * handle through Building; the calls that place a tween share Add, which checks the child and has
 * the TweenManager adopt it. A refused call changes nothing and still returns the handle, so a
 * chain carries on.
 */
#include "engine/tween/SequenceHandle.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// The sequence behind a handle while it can still be built, or nullptr (an empty handle stays silent, like
// every other operation).
SequenceTween* Building(Tween* tween, const char* operation) {
  if (!tween) return nullptr;
  if (tween->Kind() != TweenKind::Sequence) return nullptr;
  auto* sequence = static_cast<SequenceTween*>(tween);
  if (sequence->IsStarted() || sequence->IsNested()) {
    Log::ErrorF("SequenceHandle::{}: {}; the time line can only be built before the sequence starts",
                operation,
                sequence->IsStarted() ? "the sequence has already started" : "the sequence is nested");
    return nullptr;
  }
  return sequence;
}

}  // namespace

SequenceHandle SequenceHandle::Add(const char* operation, float time, bool join,
                                   const TweenHandle& tween) const {
  SequenceTween* sequence = Building(Get(), operation);
  if (!sequence) return *this;
  Tween* child = tween.Get();
  if (!child) {
    Log::ErrorF("SequenceHandle::{}: the tween is empty (killed or never created)", operation);
    return *this;
  }
  // Must pass before Adopt, because InsertTween expects its caller to have checked. It also
  // catches a sequence added to itself.
  if (std::string refusal = sequence->RefusalFor(*child); !refusal.empty()) {
    Log::ErrorF("SequenceHandle::{}: {}", operation, refusal);
    return *this;
  }
  // Read only now that Building has produced a sequence; the 0 from Join is a placeholder. After a
  // tween appended at 3, Join starts the next one at 3 as well.
  if (join) time = sequence->LastTweenTime();
  TweenManager::Instance().Adopt(*sequence, time, *child);
  return *this;
}

SequenceHandle SequenceHandle::Append(const TweenHandle& tween) const {
  Tween* t = Get();
  // A sequence's duration is the end of its time line: after tweens of 2 and 3 seconds are
  // appended to an empty one, the next starts at 5. The handle is not checked until Add, hence the
  // null test here.
  const float end = t ? t->duration : 0;
  return Add("Append", end, false, tween);
}

SequenceHandle SequenceHandle::Join(const TweenHandle& tween) const {
  return Add("Join", 0, true, tween);
}

SequenceHandle SequenceHandle::Insert(float time, const TweenHandle& tween) const {
  return Add("Insert", time, false, tween);
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
  if (SequenceTween* sequence = Building(Get(), "AppendInterval")) sequence->AppendInterval(seconds);
  return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> callback) const {
  if (SequenceTween* sequence = Building(Get(), "AppendCallback")) {
    sequence->InsertCallback(sequence->EndTime(), std::move(callback));
  }
  return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float time, std::function<void()> callback) const {
  if (SequenceTween* sequence = Building(Get(), "InsertCallback")) {
    sequence->InsertCallback(time, std::move(callback));
  }
  return *this;
}

}  // namespace engine
