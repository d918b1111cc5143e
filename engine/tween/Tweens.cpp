#include "engine/tween/Tweens.h"

#include "engine/log/Log.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/SequenceTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {
namespace {

TweenManager& Manager() {
  return TweenManager::Instance();
}

float NonNegative(float seconds) {
  return seconds > 0 ? seconds : 0;
}

template <typename T>
TweenHandle MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue,
                           float duration) {
  if (!getter || !setter) {
    Log::ErrorF("Tweens::To: the getter or setter of a {} tween is empty; no tween was created",
                TweenKindName(ValueTween<T>::kKind));
    return {};
  }
  auto& tween = Manager().Create<ValueTween<T>>();
  tween.getter = std::move(getter);
  tween.setter = std::move(setter);
  tween.end = endValue;
  tween.duration = NonNegative(duration);
  return Manager().HandleOf(tween);
}

}  // namespace

TweenHandle Tweens::Make(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                         float duration) {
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
  auto& tween = Manager().Create<PunchTween>();
  tween.getter = std::move(getter);
  tween.setter = std::move(setter);
  tween.punch = punch;
  tween.duration = NonNegative(duration);
  tween.vibrato = vibrato;
  tween.elasticity = elasticity;
  tween.ease = Ease::Linear;
  return Manager().HandleOf(tween);
}

SequenceHandle Tweens::Sequence() {
  auto& sequence = Manager().Create<SequenceTween>();
  sequence.ease = Ease::Linear;  // a sequence's time line is not eased
  return SequenceHandle(Manager().HandleOf(sequence));
}

void Tweens::Update(float scaledDt, float unscaledDt) {
  Manager().Update(scaledDt, unscaledDt);
}

size_t Tweens::KillAll(bool complete) {
  return Manager().KillAll(complete);
}

size_t Tweens::Kill(const void* target, bool complete) {
  if (!target) return 0;
  return Manager().KillTarget(target, complete);
}

size_t Tweens::ActiveCount() {
  return Manager().ActiveCount();
}

Ease Tweens::DefaultEase() {
  return Manager().defaultEase;
}

void Tweens::SetDefaultEase(Ease ease) {
  Manager().defaultEase = ease;
}

Tweens::PoolStats Tweens::Stats() {
  const TweenPool& pool = Manager().Pool();
  return {pool.Allocations(), pool.Pooled()};
}

}  // namespace engine
