#pragma once
// Thin conveniences over scene objects: one coordinate of a position, interpolation towards a
// target, null-safe accessors, routines on a host, and descendants by tag or layer. Part of the
// Extensions collection.
//
// The operations take a transform or its game object (TransformOf); a null or destroyed one is a
// MissingReferenceError naming the operation. Interpolation clamps `t` to [0, 1].
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Pose.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Coroutine.h"
#include "framework/singletons/SurrogateCoroutines.h"
#include "utility/ListUtility.h"

namespace engine {
class Image;
}

namespace Vantro::Keldra::Common::Utility::Extensions {

// A transform, given as itself or as its game object.
class TransformOf {
 public:
  TransformOf(engine::Transform* transform) : _transform(transform) {}  // NOLINT(google-explicit-constructor)
  TransformOf(engine::GameObject* object)                               // NOLINT(google-explicit-constructor)
      : _transform(engine::IsAlive(object) ? object->transform() : nullptr) {}
  // The transform; MissingReferenceError when it is null or destroyed.
  [[nodiscard]] engine::Transform& Get(const char* operation) const;
  // The transform, or null when it is null or destroyed.
  [[nodiscard]] engine::Transform* TryGet() const {
    return engine::IsAlive(_transform) ? _transform : nullptr;
  }

 private:
  engine::Transform* _transform;
};

void SetLocalPosX(TransformOf transform, float value);
void SetLocalPosY(TransformOf transform, float value);
void SetLocalPosZ(TransformOf transform, float value);
void SetWorldPosX(TransformOf transform, float value);
void SetWorldPosY(TransformOf transform, float value);
void SetWorldPosZ(TransformOf transform, float value);

// World position and rotation from the pose.
void SetPose(TransformOf transform, const engine::Pose& pose);

// MoveTowardsZero applied to one local coordinate.
void MoveLocalXTowardsZero(TransformOf transform, float delta);
void MoveLocalYTowardsZero(TransformOf transform, float delta);
void MoveLocalZTowardsZero(TransformOf transform, float delta);

// The property moved linearly (spherically for rotations) towards `target` by `t`; stored and returned.
engine::Vector3 LerpPosition(TransformOf transform, engine::Vector3 target, float t);
engine::Vector3 LerpLocalPosition(TransformOf transform, engine::Vector3 target, float t);
engine::Vector3 LerpLocalScale(TransformOf transform, engine::Vector3 target, float t);
engine::Quaternion SlerpRotation(TransformOf transform, engine::Quaternion target, float t);
engine::Quaternion SlerpLocalRotation(TransformOf transform, engine::Quaternion target, float t);

// Position (0, 0, 0) and the identity rotation, in the world or relative to the parent.
void ResetWorldPosRot(TransformOf transform);
void ResetLocalPosRot(TransformOf transform);

// Replaces the alpha of the image's colour; nothing for a null or destroyed image.
void SetColorAlpha(engine::Image* image, float alpha);

// `getter(*obj)` when `obj` exists and has not been destroyed, else `defaultVal`.
template <typename O, typename Getter, typename R>
[[nodiscard]] R Maybe(O* obj, Getter&& getter, R defaultVal) {
  return engine::IsAlive(obj) ? static_cast<R>(getter(*obj)) : defaultVal;
}
// The owning object of a live component, else null.
[[nodiscard]] inline engine::GameObject* MaybeGameObject(const engine::Component* component) {
  return engine::IsAlive(component) ? component->gameObject() : nullptr;
}
// The transform of a live object or component, else null.
[[nodiscard]] inline engine::Transform* MaybeTransform(const engine::GameObject* object) {
  return engine::IsAlive(object) ? object->transform() : nullptr;
}
[[nodiscard]] inline engine::Transform* MaybeTransform(const engine::Component* component) {
  return engine::IsAlive(component) ? component->transform() : nullptr;
}
// The T of a live object or component, else null.
template <typename T>
[[nodiscard]] T* MaybeGetComponent(const engine::GameObject* object) {
  return engine::IsAlive(object) ? object->GetComponent<T>() : nullptr;
}
template <typename T>
[[nodiscard]] T* MaybeGetComponent(const engine::Component* component) {
  return engine::IsAlive(component) ? component->GetComponent<T>() : nullptr;
}

// Runs `routine` on `host` (see MonoBehaviour::StartCoroutine); with a null or destroyed host the
// routine is dropped unrun and the handle is invalid. The surrogate forms are in
// framework/singletons/SurrogateCoroutines.h.
engine::CoroutineHandle StartCoroutineIn(engine::Coroutine routine, engine::MonoBehaviour* host);
void StopCoroutineIn(engine::CoroutineHandle coroutine, engine::MonoBehaviour* host);

// Every descendant (active or not) with that tag or layer, depth first: a match comes before its
// own matching descendants. The parent itself is not included.
[[nodiscard]] std::vector<engine::Transform*> GetChildsWithTag(TransformOf parent, std::string_view tag);
[[nodiscard]] std::vector<engine::Transform*> GetChildsWithLayer(TransformOf parent, int layer);

// Every T on the component's object and its active descendants whose object has the tag (layer).
// Others are dropped with RemoveAtFast, so the order is not the scene's order.
template <typename T>
[[nodiscard]] std::vector<T*> GetComponentsInChildrenWithTag(const engine::Component* component,
                                                             std::string_view tag) {
  std::vector<T*> found;
  if (engine::GameObject* object = MaybeGameObject(component)) object->GetComponentsInChildren(found);
  for (int i = static_cast<int>(found.size()) - 1; i >= 0; --i)
    if (!found[static_cast<size_t>(i)]->gameObject()->CompareTag(tag)) ListUtility::RemoveAtFast(found, i);
  return found;
}
template <typename T>
[[nodiscard]] std::vector<T*> GetComponentsInChildrenWithLayer(const engine::Component* component,
                                                               int layer) {
  std::vector<T*> found;
  if (engine::GameObject* object = MaybeGameObject(component)) object->GetComponentsInChildren(found);
  for (int i = static_cast<int>(found.size()) - 1; i >= 0; --i)
    if (found[static_cast<size_t>(i)]->gameObject()->layer() != layer) ListUtility::RemoveAtFast(found, i);
  return found;
}

// The T on the object of the volume's body when it has one, else on the volume's own object.
// False (and `t` null) when there is none, or the volume is null or destroyed.
template <typename T>
bool GenericTryGetFromCollider(const engine::Collider* collider, T*& t) {
  t = nullptr;
  if (!engine::IsAlive(collider)) return false;
  const engine::Rigidbody* body = collider->attachedRigidbody();
  t = body ? body->GetComponent<T>() : collider->GetComponent<T>();
  return t != nullptr;
}

}  // namespace Vantro::Keldra::Common::Utility::Extensions
