#pragma once
// Marks the physics body that the collision volumes on its object and below it belong to. There is
// no simulation: the body only tells which object a volume's hits and triggers belong to.
#include "engine/core/Component.h"

namespace engine {

class Rigidbody final : public Component {};

}  // namespace engine
