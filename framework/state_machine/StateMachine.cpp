/*
 * Keeps an index into `states` and turns it into Enter() and Exit() calls on the entries. The
 * public transitions all end in TransitionAt(), while the lifecycle methods enter or exit whatever
 * the index points at. `_started` joins the two: it stays false until Start(), so an OnEnable()
 * before that enters nothing and the start state isn't entered twice.
 */
#include "framework/state_machine/StateMachine.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"

namespace Vantro::Keldra::StateMachine {

State* StateMachine::CurrentState() const {
  if (_currentStateIndex < 0 || _currentStateIndex >= static_cast<int>(states.size())) return nullptr;
  return states[_currentStateIndex].Get();
}

void StateMachine::TransitionToNextState() {
  if (states.empty()) return;
  // With three states, index 2 gives (2 + 1) % 3 = 0. With a single state the result is the
  // current index, so nothing is exited or entered again.
  TransitionAt((_currentStateIndex + 1) % static_cast<int>(states.size()));
}

void StateMachine::TransitionAt(int index) {
  // Tested before the range, so index 0 of an empty list returns quietly at first instead of
  // throwing.
  if (index == _currentStateIndex) return;
  if (index < 0 || index >= static_cast<int>(states.size()))
    throw std::out_of_range(fmt::format("StateMachine: state index {0} is outside the {1} states of '{2}'.",
                                        index, states.size(),
                                        gameObject() ? gameObject()->Name() : std::string()));
  const int oldIndex = _currentStateIndex;
  _currentStateIndex = index;
  // Not running: the old state was never entered (or was exited with the machine), and the new
  // one is entered when the machine starts or is enabled again.
  if (!Running()) return;
  // `states` is public and may have shrunk since the old index was set.
  if (oldIndex >= 0 && oldIndex < static_cast<int>(states.size()))
    if (State* old = states[oldIndex].Get()) old->Exit();
  if (State* next = states[index].Get()) next->Enter();
}

void StateMachine::TransitionTo(State* state) {
  for (size_t i = 0; i < states.size(); ++i)
    if (state && states[i].Get() == state) {
      // If a state is listed twice, its first entry wins.
      TransitionAt(static_cast<int>(i));
      return;
    }
  throw std::invalid_argument("Given State does not exist in StateMachine!");
}

void StateMachine::Awake() {
  for (size_t i = 0; i < states.size(); ++i) {
    if (State* state = states[i].Get())
      state->Setup(this);
    else
      engine::Log::Error(
          fmt::format("StateMachine: states[{0}] of '{1}' is not set.", i, gameObject()->Name()));
  }
}

void StateMachine::OnEnable() {
  if (_started) EnterCurrent();
}

void StateMachine::Start() {
  _started = true;
  EnterCurrent();
}

void StateMachine::OnDisable() {
  // Before the first start no state was entered, so there is none to exit.
  if (_started) ExitCurrent();
}

void StateMachine::EnterCurrent() {
  if (State* state = CurrentState()) state->Enter();
}

void StateMachine::ExitCurrent() {
  if (State* state = CurrentState()) state->Exit();
}

void StateMachine::DescribeFields(engine::Fields<StateMachine>& f) {
  f.Add("states", &StateMachine::states);
}

}  // namespace Vantro::Keldra::StateMachine
