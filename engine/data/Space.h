#pragma once
// The coordinate space of a position or rotation: the scene's (World) or the parent's (Self).
// Stored as its integer; any other value fails the load.
#include <type_traits>

#include "engine/data/EnumValueCount.h"

namespace engine {

enum class Space : int {
  World = 0,
  Self = 1,
};
template <>
struct EnumValueCount<Space> : std::integral_constant<int, 2> {};

}  // namespace engine
