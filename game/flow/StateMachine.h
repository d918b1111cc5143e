#pragma once
// The game screen's state machine: tap to play, gameplay, win, configured in that order with the
// scene (the machine starts in its first state).
#include "framework/state_machine/StateMachine.h"

namespace Vantro::Game {

class StateMachine final : public Keldra::StateMachine::StateMachine {};

}  // namespace Vantro::Game
