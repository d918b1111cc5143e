/*
 * Flips a state's enabled flag around its callbacks: the flag changes first, so OnEnter() and
 * OnExit() see the new value.
 */
#include "framework/state_machine/State.h"

#include "framework/state_machine/StateMachine.h"

namespace Vantro::Keldra::StateMachine {

void State::Setup(::Vantro::Keldra::StateMachine::StateMachine* stateMachine) {
  StateMachine = stateMachine;
  SetEnabled(false);
}

void State::Enter() {
  SetEnabled(true);
  OnEnter();
}

void State::Exit() {
  SetEnabled(false);
  OnExit();
}

}  // namespace Vantro::Keldra::StateMachine
