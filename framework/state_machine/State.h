#pragma once
// One state of a StateMachine. The enabled flag marks the current state: only it is enabled, so
// only it gets the per-frame update. The machine sets every state up when it is created.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace Vantro::Keldra::StateMachine {

class StateMachine;

class State : public engine::MonoBehaviour {
 public:
  // Remembers the owning machine and disables the state.
  void Setup(::Vantro::Keldra::StateMachine::StateMachine* stateMachine);
  // Enables the state, then calls OnEnter().
  void Enter();
  // Disables the state, then calls OnExit().
  void Exit();

 protected:
  virtual void OnEnter() = 0;
  virtual void OnExit() = 0;

  // The machine that owns this state; set by Setup. Not stored with the scene.
  engine::Ref<::Vantro::Keldra::StateMachine::StateMachine> StateMachine;
};

}  // namespace Vantro::Keldra::StateMachine
