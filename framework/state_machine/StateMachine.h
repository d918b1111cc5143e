#pragma once
// A machine of scene-component states, of which exactly one is current. The first state of
// `states` is entered at the machine's first start; disabling the machine exits the current state
// and enabling it again re-enters that state.
//
// A transition sets the new index before the old state's OnExit() runs, so CurrentState() names
// the new state during both OnExit() and OnEnter(), and a transition asked for inside OnEnter()
// happens at once, nested in the first. While the machine is not running (before its first start,
// or disabled) a transition only moves the index: the state is entered when the machine runs.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "framework/state_machine/State.h"

namespace Vantro::Keldra::StateMachine {

class StateMachine : public engine::MonoBehaviour {
 public:
  // The states in order; the first is the start state. Configured with the scene.
  std::vector<engine::Ref<State>> states;

  // The state at the current index, or null when the index is outside `states` (or its entry is
  // not set).
  [[nodiscard]] State* CurrentState() const;

  // Moves to the state after the current one, from the last back to the first. Nothing happens
  // without states.
  void TransitionToNextState();
  // Moves to the state at `index`; no transition when it is the current index. Throws
  // std::out_of_range, changing nothing, when `index` lies outside `states`.
  void TransitionAt(int index);
  // Moves to `state`, which must be an entry of `states`. Throws std::invalid_argument
  // ("Given State does not exist in StateMachine!"), changing nothing, when it is not.
  void TransitionTo(State* state);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  static void DescribeFields(engine::Fields<StateMachine>& f);

 private:
  [[nodiscard]] bool Running() const { return _started && isActiveAndEnabled(); }
  void EnterCurrent();
  void ExitCurrent();

  int _currentStateIndex = 0;
  bool _started = false;
};

}  // namespace Vantro::Keldra::StateMachine
