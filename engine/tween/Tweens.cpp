/*
 * Creates tweens and forwards global operations to the running engine's manager. Creation checks
 * the getter and setter, finds the manager, takes a pooled tween that is already active and
 * playing, fills in its fields and returns a handle to it. The getter and setter are only stored
 * at this point, not called. With no engine running, creation logs an error and returns an empty
 * handle, while updates, kills and queries quietly do nothing or return defaults.
 */
#include "engine/tween/Tweens.h"

#include "engine/EngineContext.h"
#include "engine/log/Log.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {
namespace {

// The running engine's manager; null (with an error) when a tween is asked for with no engine.
TweenManager* Creator(const char* call) {
  TweenManager* manager = TweenManager::Current();
  if (!manager) Log::ErrorF("{}: no engine is running; no tween was created", call);
  return manager;
}

// Also turns NaN into 0, because NaN fails the comparison.
float NonNegative(float seconds) {
  return seconds > 0 ? seconds : 0;
}

// Common body of the Make overloads. The arguments are checked before the manager is looked up, so
// a refused call takes nothing from the pool and leaves no half-built tween on the active list.
template <typename T>
TweenHandle MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue,
                           float duration) {
  if (!getter || !setter) {
    Log::ErrorF("Tweens::To: the getter or setter of a {} tween is empty; no tween was created",
                TweenKindName(ValueTween<T>::kKind));
    return {};
  }
  TweenManager* manager = Creator("Tweens::To");
  if (!manager) return {};
  // Create has already applied the default ease and added the tween to the active list. No user
  // callback is invoked between here and the return, so no update can step it before its fields
  // are set.
  auto& tween = manager->Create<ValueTween<T>>();
  tween.getter = std::move(getter);
  tween.setter = std::move(setter);
  tween.end = endValue;
  tween.duration = NonNegative(duration);
  return manager->HandleOf(tween);
}

}  // namespace

TweenHandle Tweens::Make(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                         float duration) {
  // T is deduced from the getter, setter and end value together, so all three must agree exactly;
  // each overload fixes one supported type.
  return MakeValueTween(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tweens::Make(std::function<int()> getter, std::function<void(int)> setter, int endValue,
                         float duration) {
  return MakeValueTween(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tweens::Make(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                         Vector3 endValue, float duration) {
  return MakeValueTween(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tweens::Make(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                         Quaternion endValue, float duration) {
  return MakeValueTween(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tweens::Make(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                         float duration) {
  return MakeValueTween(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tweens::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                          float duration, int vibrato, float elasticity) {
  if (!getter || !setter) {
    Log::Error("Tweens::Punch: the getter or setter is empty; no tween was created");
    return {};
  }
  TweenManager* manager = Creator("Tweens::Punch");
  if (!manager) return {};
  auto& tween = manager->Create<PunchTween>();
  tween.getter = std::move(getter);
  tween.setter = std::move(setter);
  tween.punch = punch;
  tween.duration = NonNegative(duration);
  tween.vibrato = vibrato;
  tween.elasticity = elasticity;
  // Replaces the default ease that Create has just applied, so SetDefaultEase does not affect
  // punches. A caller can still choose another through the handle.
  tween.ease = Ease::Linear;
  return manager->HandleOf(tween);
}

SequenceHandle Tweens::Sequence() {
  TweenManager* manager = Creator("Tweens::Sequence");
  if (!manager) return {};
  auto& sequence = manager->Create<SequenceTween>();
  sequence.ease = Ease::Linear;  // a sequence's time line is not eased
  return SequenceHandle(manager->HandleOf(sequence));
}

void Tweens::Update(float scaledDt, float unscaledDt) {
  // Quiet without an engine, unlike the creating calls: there are no tweens to advance.
  if (TweenManager* manager = TweenManager::Current()) manager->Update(scaledDt, unscaledDt);
}

size_t Tweens::KillAll(bool complete) {
  TweenManager* manager = TweenManager::Current();
  return manager ? manager->KillAll(complete) : 0;
}

size_t Tweens::Kill(const void* target, bool complete) {
  TweenManager* manager = TweenManager::Current();
  // A null target must stop here, because KillTarget takes null to mean every standalone tween.
  // Without this check, killing by a null pointer would act like KillAll.
  if (!target || !manager) return 0;
  return manager->KillTarget(target, complete);
}

size_t Tweens::ActiveCount() {
  TweenManager* manager = TweenManager::Current();
  return manager ? manager->ActiveCount() : 0;
}

Ease Tweens::DefaultEase() {
  TweenManager* manager = TweenManager::Current();
  // With no engine this reports the built-in default, which is also what a new manager starts
  // with.
  return manager ? manager->defaultEase : TweenManager::kDefaultEase;
}

void Tweens::SetDefaultEase(Ease ease) {
  // Create copies the default into each tween, so a change reaches only tweens created afterwards.
  // The setting lives in the manager and is therefore separate for each engine.
  if (TweenManager* manager = TweenManager::Current())
    manager->defaultEase = ease;
  else
    DroppedWithoutEngine("Tweens::SetDefaultEase");
}

Tweens::PoolStats Tweens::Stats() {
  TweenManager* manager = TweenManager::Current();
  if (!manager) return {0, 0};
  const TweenPool& pool = manager->Pool();
  // Both numbers cover all kinds together. Allocations only grows, while the pooled count falls
  // when Acquire reuses an object and rises when a killed one is released.
  return {pool.Allocations(), pool.Pooled()};
}

}  // namespace engine
