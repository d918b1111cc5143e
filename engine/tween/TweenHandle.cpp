/*
 * Turns calls on a copyable slot-and-generation reference into changes on the live tween behind
 * it. Operations look the tween up afresh through Get and do nothing when that gives null.
 * Settings go straight into the tween's fields, while rewinding, completing and killing, which can
 * run user code, go through the manager so that recycling waits and exceptions end in a logged
 * kill. Timing and playback control is refused on nested tweens.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/log/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Only for a resolved tween: it lives in the running engine's manager.
TweenManager& Manager() {
  return TweenManager::Instance();
}

// Operations a sequence reserves for itself; true (with a warning) when `tween` is nested.
bool RefusedAsNested(const Tween& tween, const char* operation) {
  if (!tween.IsNested()) return false;
  Log::WarningF("TweenHandle::{}: this tween belongs to a sequence; control the sequence instead", operation);
  return true;
}

}  // namespace

// The pointer is good only until the manager recycles the tween, so fetch it per call and never
// store it. With no engine running the handle simply reads as empty.
Tween* TweenHandle::Get() const {
  TweenManager* manager = TweenManager::Current();
  return manager ? manager->Resolve(_slot, _generation) : nullptr;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (Tween* t = Get()) {
    t->ease = ease;
    // Clears a curve set earlier, which would otherwise still be used in place of the named ease.
    t->customEase = nullptr;
  }
  return *this;
}

TweenHandle TweenHandle::SetEase(EaseCurve curve) const {
  // `ease` is left as it was, so there is still a named ease to go back to.
  if (Tween* t = Get()) t->customEase = std::move(curve);
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  Tween* t = Get();
  if (!t || RefusedAsNested(*t, "SetDelay")) return *this;
  // Time() counts from the start of the delay, so a tween part-way through its delay is refused
  // too.
  if (t->IsStarted() || t->Time() > 0) {
    Log::Warning("TweenHandle::SetDelay: the tween has already started; set the delay when creating it");
    return *this;
  }
  // NaN fails the comparison and becomes 0 as well.
  t->delay = seconds > 0 ? seconds : 0;
  return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaledTime) const {
  if (Tween* t = Get()) t->unscaledTime = unscaledTime;
  return *this;
}

TweenHandle TweenHandle::SetAutoKill(bool autoKill) const {
  if (Tween* t = Get()) t->autoKill = autoKill;
  return *this;
}

TweenHandle TweenHandle::SetSnapping(bool snapping) const {
  if (Tween* t = Get()) t->snapping = snapping;
  return *this;
}

TweenHandle TweenHandle::SetSpeedBased(bool speedBased) const {
  Tween* t = Get();
  if (!t || RefusedAsNested(*t, "SetSpeedBased")) return *this;
  if (t->Kind() == TweenKind::Sequence) {
    Log::Warning("TweenHandle::SetSpeedBased: a sequence cannot be speed-based");
    return *this;
  }
  // The duration is converted at start-up, so unlike SetDelay this is still allowed while the
  // delay runs.
  if (t->IsStarted()) {
    Log::Warning("TweenHandle::SetSpeedBased: the tween has already started");
    return *this;
  }
  t->speedBased = speedBased;
  return *this;
}

TweenHandle TweenHandle::SetTarget(const void* target) const {
  if (Tween* t = Get()) t->target = target;
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
  if (Tween* t = Get()) t->onComplete = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
  if (Tween* t = Get()) t->onUpdate = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::ChangeNumber(bool start, double value) const {
  Tween* t = Get();
  if (t && !t->ChangeValue(start, value)) {
    Log::ErrorF("TweenHandle::{}: a number does not fit a {} tween; ignored",
                start ? "ChangeStartValue" : "ChangeEndValue", TweenKindName(t->Kind()));
  }
  return *this;
}

// Shared by the typed overloads below; `typeName` serves only the error text. The template can be
// defined here because those overloads are its only callers.
template <typename V>
TweenHandle TweenHandle::ChangeTo(bool start, V value, const char* typeName) const {
  Tween* t = Get();
  if (t && !t->ChangeValue(start, value)) {
    Log::ErrorF("TweenHandle::{}: a {} does not fit a {} tween; ignored",
                start ? "ChangeStartValue" : "ChangeEndValue", typeName, TweenKindName(t->Kind()));
  }
  return *this;
}

TweenHandle TweenHandle::ChangeStartValue(Vector3 value) const {
  return ChangeTo(true, value, "Vector3");
}
TweenHandle TweenHandle::ChangeStartValue(Quaternion value) const {
  return ChangeTo(true, value, "Quaternion");
}
TweenHandle TweenHandle::ChangeStartValue(Color value) const {
  return ChangeTo(true, value, "Color");
}
TweenHandle TweenHandle::ChangeEndValue(Vector3 value) const {
  return ChangeTo(false, value, "Vector3");
}
TweenHandle TweenHandle::ChangeEndValue(Quaternion value) const {
  return ChangeTo(false, value, "Quaternion");
}
TweenHandle TweenHandle::ChangeEndValue(Color value) const {
  return ChangeTo(false, value, "Color");
}

TweenHandle TweenHandle::Play() const {
  Tween* t = Get();
  if (t && !RefusedAsNested(*t, "Play")) t->playing = true;
  return *this;
}

TweenHandle TweenHandle::Pause() const {
  Tween* t = Get();
  if (t && !RefusedAsNested(*t, "Pause")) t->playing = false;
  return *this;
}

TweenHandle TweenHandle::Restart(bool includeDelay) const {
  Tween* t = Get();
  if (!t || RefusedAsNested(*t, "Restart")) return *this;
  // Rewinding may call the setter, which can kill this very tween. Run holds back recycling, so
  // `t` is still a valid object for the IsKilled check, and a killed tween is not set playing
  // again.
  Manager().Run(*t, [&] {
    t->Rewind(includeDelay);
    if (!t->IsKilled()) t->playing = true;
  });
  return *this;
}

TweenHandle TweenHandle::Rewind(bool includeDelay) const {
  Tween* t = Get();
  if (!t || RefusedAsNested(*t, "Rewind")) return *this;
  Manager().Run(*t, [&] { t->Rewind(includeDelay); });
  return *this;
}

TweenHandle TweenHandle::Complete() const {
  Tween* t = Get();
  if (!t || RefusedAsNested(*t, "Complete")) return *this;
  Manager().Run(*t, [&] { t->Complete(); });
  return *this;
}

void TweenHandle::Kill(bool complete) const {
  Tween* t = Get();
  if (!t || RefusedAsNested(*t, "Kill")) return;
  Manager().Kill(*t, complete);
}

bool TweenHandle::IsActive() const {
  return Get() != nullptr;
}

bool TweenHandle::IsPlaying() const {
  Tween* t = Get();
  if (!t || t->IsComplete()) return false;
  // For a nested tween the root sequence decides, not the tween's own `playing` flag: an
  // unfinished child of a running sequence gives true, and pausing that sequence makes it false.
  Tween& root = t->Root();
  return root.playing && !root.IsComplete();
}

bool TweenHandle::IsComplete() const {
  Tween* t = Get();
  return t && t->IsComplete();
}

bool TweenHandle::IsFinished() const {
  Tween* t = Get();
  // An empty handle counts as finished because auto-kill empties it on completion; a routine
  // waiting on IsComplete alone could miss the end and wait forever.
  return !t || t->IsComplete();
}

float TweenHandle::Elapsed(bool includeDelay) const {
  Tween* t = Get();
  if (!t) return 0;
  return includeDelay ? t->Time() : t->Position();
}

float TweenHandle::Duration() const {
  Tween* t = Get();
  return t ? t->duration : 0;
}

float TweenHandle::Delay() const {
  Tween* t = Get();
  return t ? t->delay : 0;
}

}  // namespace engine
