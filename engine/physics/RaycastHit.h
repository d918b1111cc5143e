#pragma once
// What a ray met: the volume, where and how far along the ray. The volume is held by a checked
// reference, so a hit kept past its volume's destruction reads as a hit on nothing.
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Ref<Collider> hitCollider;
  Vector3 point{};
  Vector3 normal{};
  float distance = 0;

  [[nodiscard]] Collider* collider() const { return hitCollider.Get(); }
  // The volume's body, if it has one.
  [[nodiscard]] Rigidbody* rigidbody() const;
  // The body's transform when the volume has a body, else the volume's own; null without a volume.
  [[nodiscard]] Transform* transform() const;
};

}  // namespace engine
