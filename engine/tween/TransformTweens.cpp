/*
 * Builds tweens over a transform's properties. Each public method gives Make a getter and a
 * setter; Make checks the target, wraps both in closures that hold a Ref, passes them to
 * Tweens::To and tags the result with the transform.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// Get and Set receive a Transform&, so the lambdas passed in need no captures and only the
// closures built here refer to the target. The name in what appears only in the error message.
template <typename T, typename Get, typename Set>
TweenHandle Make(const char* what, Transform* target, T endValue, float duration, Get get, Set set) {
  if (!target || !target->IsAlive()) {
    Log::ErrorF("TransformTweens::{}: the target transform is missing; no tween was created", what);
    return {};
  }
  // The closures run on later frames, when a raw pointer could already dangle.
  Ref<Transform> ref(target);
  // Dereferencing a Ref throws once the transform is gone, which stops the tween.
  return Tweens::To([ref, get] { return get(*ref); }, [ref, set](T value) { set(*ref, value); }, endValue,
                    duration)
      .SetTarget(target);
}

}  // namespace

TweenHandle TransformTweens::DOMove(Transform* target, Vector3 endValue, float duration, bool snapping) {
  // With a missing target, SetSnapping is called on the empty handle that Make returned.
  return Make(
             "DOMove", target, endValue, duration, [](Transform& t) { return t.position(); },
             [](Transform& t, Vector3 v) { t.SetPosition(v); })
      .SetSnapping(snapping);
}

TweenHandle TransformTweens::DOLocalMove(Transform* target, Vector3 endValue, float duration, bool snapping) {
  return Make(
             "DOLocalMove", target, endValue, duration, [](Transform& t) { return t.localPosition(); },
             [](Transform& t, Vector3 v) { t.SetLocalPosition(v); })
      .SetSnapping(snapping);
}

TweenHandle TransformTweens::DORotateQuaternion(Transform* target, Quaternion endValue, float duration) {
  return Make(
      "DORotateQuaternion", target, endValue, duration, [](Transform& t) { return t.rotation(); },
      [](Transform& t, Quaternion q) { t.SetRotation(q); });
}

// Getter and setter must use the same space, or the start and end values would refer to different
// frames.
TweenHandle TransformTweens::DOLocalRotateQuaternion(Transform* target, Quaternion endValue, float duration) {
  return Make(
      "DOLocalRotateQuaternion", target, endValue, duration, [](Transform& t) { return t.localRotation(); },
      [](Transform& t, Quaternion q) { t.SetLocalRotation(q); });
}

// endValue is the scale to arrive at, not a factor: from 2 with endValue 3 the tween ends at 3,
// not 6.
TweenHandle TransformTweens::DOScale(Transform* target, Vector3 endValue, float duration) {
  return Make(
      "DOScale", target, endValue, duration, [](Transform& t) { return t.localScale(); },
      [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

}  // namespace engine
