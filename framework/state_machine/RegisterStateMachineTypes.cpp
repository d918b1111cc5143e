#include "framework/state_machine/RegisterStateMachineTypes.h"

#include "engine/data/EngineTypes.h"
#include "engine/data/TypeRegistry.h"
#include "framework/state_machine/State.h"
#include "framework/state_machine/StateMachine.h"

namespace Vantro::Keldra::StateMachine {

void RegisterStateMachineTypes() {
  engine::RegisterEngineTypes();  // the bases below must be known first
  engine::TypeRegistry::Register<State, engine::MonoBehaviour>("State");
  // Qualified: the game's own machine is stored as "StateMachine".
  engine::TypeRegistry::Register<StateMachine, engine::MonoBehaviour>(
      "Vantro.Keldra.StateMachine.StateMachine");
}

}  // namespace Vantro::Keldra::StateMachine
