/*
 * Polls for a press each update and asks the owning machine to switch to the state that States
 * hands out.
 */
#include "game/flow/TapToPlayState.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "framework/state_machine/StateMachine.h"
#include "game/flow/States.h"

namespace Vantro::Game {

void TapToPlayState::Update() {
  if (!engine::Input::GetMouseButtonDown(0)) return;
  // Tested after the press, so a state without a machine logs once per press, not every frame.
  if (!StateMachine) {
    engine::Log::Error(
        "TapToPlayState: '" + gameObject()->Name() +
        "' belongs to no state machine (it is missing from one's states); the press is ignored.");
    return;
  }
  engine::Ref<States> states = States::Instance();
  if (!states) return;  // the application is quitting
  StateMachine->TransitionTo(states->GameplayState());
}

}  // namespace Vantro::Game
