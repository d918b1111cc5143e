#pragma once
// A position with a rotation: where something is and which way it faces.
#include "engine/math/Vector.h"

namespace engine {

struct Pose {
  Vector3 position{};
  Quaternion rotation{};
  constexpr bool operator==(const Pose&) const = default;
};

}  // namespace engine
