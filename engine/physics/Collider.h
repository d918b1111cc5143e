#pragma once
// A collision volume on its object. A trigger volume reports what enters, stays in and leaves it
// (see Physics.h) instead of blocking. There is no simulation: reports come from whoever detects
// the overlap (tests, or a game's own checks).
#include "engine/core/Component.h"
#include "engine/data/FieldsFwd.h"

namespace engine {

class Rigidbody;

class Collider : public Behaviour {
 public:
  bool isTrigger = false;

  // The body this volume belongs to: a Rigidbody on its object or the nearest one above it; null
  // when there is none.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;

  static void DescribeFields(Fields<Collider>& f);
};

}  // namespace engine
