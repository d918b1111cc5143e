/*
 * Emits LevelStartEvent on the event bus, with the state itself as sender, whenever OnEnter runs.
 */
#include "game/flow/GameplayState.h"

#include "framework/event_bus/EventBus.h"
#include "framework/events/LevelEvents.h"

namespace Vantro::Game {

void GameplayState::OnEnter() {
  using Keldra::Common::LevelStartEvent;
  Keldra::Common::EventBus::EventBus<LevelStartEvent>::Emit(this, LevelStartEvent(0, 0));
}

}  // namespace Vantro::Game
