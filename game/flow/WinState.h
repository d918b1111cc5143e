#pragma once
// The won state. Its entry announces the win (WinStateEvent), once per entry.
#include "framework/state_machine/State.h"

namespace Vantro::Game {

class WinState final : public Keldra::StateMachine::State {
 protected:
  void OnEnter() override;
  void OnExit() override {}
};

}  // namespace Vantro::Game
