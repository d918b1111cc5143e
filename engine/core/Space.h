#pragma once
// The coordinate space of a position or rotation: the scene's (World) or the parent's (Self).
// Stored as its integer; any other value fails the load.
#include "engine/ui/UiEnumSerde.h"

namespace engine {

enum class Space : int {
  World = 0,
  Self = 1,
};
ENGINE_UI_DECLARE_ENUM_SERDE(Space)

}  // namespace engine
