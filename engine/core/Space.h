#pragma once
// The coordinate space of a position or rotation: the scene's (World) or the parent's (Self).
namespace engine {

enum class Space : int {
  World = 0,
  Self = 1,
};

}  // namespace engine
