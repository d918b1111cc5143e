#pragma once
// The game screen's state machine: tap to play, gameplay, win, configured in that order with the
// scene (the machine starts in its first state).
//
// A level loader that replaces only the level (the prefab loader) keeps this machine: when a level
// replaces another, the flow starts again in its first state, as it would in a freshly loaded scene.
#include "framework/event_bus/EventSubscription.h"
#include "framework/events/LevelManagementEvents.h"
#include "framework/state_machine/StateMachine.h"

namespace Vantro::Game {

class StateMachine final : public Keldra::StateMachine::StateMachine {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelLoadCompleted(engine::Object* sender,
                            Keldra::Common::LevelManagement::Events::LevelLoadCompletedEvent e);

  Vantro::Keldra::Common::EventBus::EventSubscription<
      Keldra::Common::LevelManagement::Events::LevelLoadCompletedEvent>
      _onLevelLoaded{Vantro::Keldra::Common::EventBus::EventListener<
          Keldra::Common::LevelManagement::Events::LevelLoadCompletedEvent>::
                         Bind<&StateMachine::OnLevelLoadCompleted>(this)};
};

}  // namespace Vantro::Game
