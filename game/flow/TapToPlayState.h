#pragma once
// Waits for the player's first press, then moves its machine to the gameplay state. The press is
// not consumed: others see it in the same frame.
#include "framework/state_machine/State.h"

namespace Vantro::Game {

class TapToPlayState final : public Keldra::StateMachine::State {
 public:
  void Update() override;

 protected:
  void OnEnter() override {}
  void OnExit() override {}
};

}  // namespace Vantro::Game
