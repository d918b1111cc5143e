#pragma once
// Tweens of a transform's position, rotation and scale: the usual shortcuts over Tweens::To. Each
// is tagged with the transform (SetTarget), so Tweens::Kill(transform) stops them. The transform is
// held by a checked reference: once it is destroyed the tween stops at its next step (with an error
// in the log, as for any failing setter). A null transform gives an empty handle and an error.
#include "engine/math/Vector.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Transform;

class TransformTweens {
 public:
  // World and local position; with snapping every written component is rounded to a whole number.
  static TweenHandle DOMove(Transform* target, Vector3 endValue, float duration, bool snapping = false);
  static TweenHandle DOLocalMove(Transform* target, Vector3 endValue, float duration, bool snapping = false);
  // World and local rotation, interpolated spherically along the shorter arc.
  static TweenHandle DORotateQuaternion(Transform* target, Quaternion endValue, float duration);
  static TweenHandle DOLocalRotateQuaternion(Transform* target, Quaternion endValue, float duration);
  // Local scale.
  static TweenHandle DOScale(Transform* target, Vector3 endValue, float duration);
};

}  // namespace engine
