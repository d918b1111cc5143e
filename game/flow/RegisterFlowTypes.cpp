/*
 * Pairs each flow type with its base class and the name it is registered under.
 */
#include "game/flow/RegisterFlowTypes.h"

#include "engine/data/TypeRegistry.h"
#include "framework/state_machine/RegisterStateMachineTypes.h"
#include "game/flow/GameplayState.h"
#include "game/flow/StateMachine.h"
#include "game/flow/States.h"
#include "game/flow/TapToPlayState.h"
#include "game/flow/WinState.h"

namespace Vantro::Game {

void RegisterFlowTypes() {
  using Keldra::StateMachine::State;
  Keldra::StateMachine::RegisterStateMachineTypes();  // the bases below must be known first
  // Unqualified, StateMachine is this namespace's own class; its base is the framework class of
  // the same name.
  engine::TypeRegistry::Register<StateMachine, Keldra::StateMachine::StateMachine>("StateMachine");
  engine::TypeRegistry::Register<TapToPlayState, State>("TapToPlayState");
  engine::TypeRegistry::Register<GameplayState, State>("GameplayState");
  engine::TypeRegistry::Register<WinState, State>("WinState");
  // States derives from SceneSingleton<States>, but the base registered for it is MonoBehaviour.
  engine::TypeRegistry::Register<States, engine::MonoBehaviour>("States");
}

}  // namespace Vantro::Game
