/*
 * Turns entry into the state into one bus event with the state as sender.
 */
#include "game/flow/WinState.h"

#include "framework/event_bus/EventBus.h"
#include "game/events/GameFlowEvents.h"

namespace Vantro::Game {

void WinState::OnEnter() {
  Keldra::Common::EventBus::EventBus<WinStateEvent>::Emit(this, WinStateEvent{});
}

}  // namespace Vantro::Game
