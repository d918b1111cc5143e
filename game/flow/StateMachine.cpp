#include "game/flow/StateMachine.h"

#include "framework/event_bus/EventBus.h"
#include "framework/events/LevelManagementEvents.h"

namespace Vantro::Game {

namespace {
using Keldra::Common::EventBus::EventBus;
using Keldra::Common::EventBus::EventListener;
using Keldra::Common::LevelManagement::Events::LevelLoadCompletedEvent;
}  // namespace

void StateMachine::OnEnable() {
  Keldra::StateMachine::StateMachine::OnEnable();
  _onLevelLoaded.Enable();
}

void StateMachine::OnDisable() {
  _onLevelLoaded.Disable();
  Keldra::StateMachine::StateMachine::OnDisable();
}

// Only a level that replaces another: the session's first level comes with the flow as it opened.
void StateMachine::OnLevelLoadCompleted(engine::Object*, LevelLoadCompletedEvent e) {
  if (e.CurrentLevelIndexBeforeLoad() < 0 || states.empty()) return;
  TransitionAt(0);
}

}  // namespace Vantro::Game
