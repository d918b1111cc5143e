#pragma once
// The state of play. Its entry announces the start of the level (LevelStartEvent 0, 0).
#include "framework/state_machine/State.h"

namespace Vantro::Game {

class GameplayState final : public Keldra::StateMachine::State {
 protected:
  void OnEnter() override;
  void OnExit() override {}
};

}  // namespace Vantro::Game
