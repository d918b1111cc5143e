/*
 * Checks a state machine that holds a list of states and keeps the current one enabled. The
 * fixture builds a machine over three recording states whose enter and exit callbacks append to
 * one shared log, and the tests compare that log, the current state and the enabled flags. The
 * fixture's states are not entered until a frame has run, so a test either works on the untouched
 * machine or first calls StartAt, which runs that frame and empties the log. Two parameterised
 * suites run tables of valid and rejected transitions through the same steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "framework/state_machine/State.h"
#include "framework/state_machine/StateMachine.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::LogSeverity;
using Vantro::Keldra::StateMachine::State;
using Machine = Vantro::Keldra::StateMachine::StateMachine;

// Writes "enter A" / "exit A" and, in brackets, the machine's current state at that moment.
class RecordingState : public State {
 public:
  // Points to a log owned by the test. It must be set before the state is entered or exited,
  // because Record dereferences it without a check.
  std::vector<std::string>* calls = nullptr;
  // Optional hook, run after the entry is recorded, so whatever a nested transition logs comes
  // after this state's own "enter" line.
  std::function<void()> onEnter;
  int updates = 0;

  void Update() override { ++updates; }
  [[nodiscard]] Machine* Owner() const { return StateMachine.Get(); }

 protected:
  void OnEnter() override {
    Record("enter");
    if (onEnter) onEnter();
  }
  void OnExit() override { Record("exit"); }

 private:
  void Record(const char* what) {
    // Read during the callback, so the bracket shows how far the machine has got. In "exit A [B]"
    // the machine already reports B as current while A is still being exited. An unset owner or an
    // empty current entry gives "none".
    State* current = StateMachine ? StateMachine->CurrentState() : nullptr;
    calls->push_back(std::string(what) + " " + Name() + " [" + (current ? current->Name() : "none") + "]");
  }
};

class StateMachineTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Built inactive, so the states are listed before the machine's creation step.
    machineObject = engine::GameObject::Create("Machine");
    machineObject->SetActive(false);
    machine = machineObject->AddComponent<Machine>();
    for (const char* name : {"A", "B", "C"}) {
      auto* state = engine::GameObject::Create(name)->AddComponent<RecordingState>();
      state->SetName(name);
      state->calls = &calls;
      states.push_back(state);
      // Both lists are filled in the same order, so index 1 means B in `states` and in the
      // machine.
      machine->states.emplace_back(state);
    }
    // Activation runs the creation step, which gives each listed state its owner and disables it
    // before any frame has run.
    machineObject->SetActive(true);
  }

  // Starts the machine and moves it to `index` with the calls so far forgotten.
  void StartAt(int index) {
    // The frame performs the first start and enters A; without it the transition would only choose
    // the start state. For index 0 the transition then targets the current state and does nothing.
    Frames(1);
    machine->TransitionAt(index);
    calls.clear();
  }

  // Flags in list order, so {false, true, false} means that B alone is enabled.
  [[nodiscard]] std::vector<bool> Enabled() const {
    std::vector<bool> out;
    for (auto* s : states) out.push_back(s->enabled());
    return out;
  }

  engine::GameObject* machineObject = nullptr;
  Machine* machine = nullptr;
  std::vector<RecordingState*> states;
  std::vector<std::string> calls;
};

TEST_F(StateMachineTest, StartsInTheFirstStateWithTheOthersDisabledAndNeverEntered) {
  EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false})) << "set up on creation";
  for (auto* s : states) EXPECT_EQ(s->Owner(), machine);
  EXPECT_TRUE(calls.empty()) << "nothing is entered before the first start";
  // Three frames also expose a repeated entry, since the log must still hold a single line.
  Frames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter A [A]"}));
  EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(machine->CurrentState(), states[0]);
  EXPECT_GT(states[0]->updates, 0);
  EXPECT_EQ(states[1]->updates + states[2]->updates, 0) << "only the current state is updated";
}

// One row of the table: start in state `from`, run `act`, then expect exactly `calls` in the log
// and the state at index `current` as the only enabled one.
struct TransitionCase {
  const char* name;
  int from;
  std::function<void(Machine&, const std::vector<RecordingState*>&)> act;
  std::vector<std::string> calls;
  int current;
};

class StateMachineTransitionTest : public StateMachineTest,
                                   public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(StateMachineTransitionTest, ExitsTheOldStateThenEntersTheNew) {
  StartAt(GetParam().from);
  // StartAt has cleared the log, so it now holds only what this action causes. An empty expected
  // list therefore proves that nothing was exited or entered.
  GetParam().act(*machine, states);
  EXPECT_EQ(calls, GetParam().calls);
  EXPECT_EQ(machine->CurrentState(), states[GetParam().current]);
  std::vector<bool> expected(3, false);
  expected[GetParam().current] = true;
  EXPECT_EQ(Enabled(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateMachineTransitionTest,
    ::testing::Values(
        TransitionCase{"NextFromFirst",
                       0,
                       [](Machine& m, auto&) { m.TransitionToNextState(); },
                       {"exit A [B]", "enter B [B]"},
                       1},
        TransitionCase{"NextFromLastWrapsToFirst",
                       2,
                       [](Machine& m, auto&) { m.TransitionToNextState(); },
                       {"exit C [A]", "enter A [A]"},
                       0},
        TransitionCase{"AtCurrentIsNoTransition", 1, [](Machine& m, auto&) { m.TransitionAt(1); }, {}, 1},
        TransitionCase{"ToListedState",
                       0,
                       [](Machine& m, auto& s) { m.TransitionTo(s[2]); },
                       {"exit A [C]", "enter C [C]"},
                       2},
        TransitionCase{
            "ToCurrentStateIsNoTransition", 2, [](Machine& m, auto& s) { m.TransitionTo(s[2]); }, {}, 2},
        TransitionCase{"DisableAndEnableReentersTheCurrentState",
                       1,
                       [](Machine& m, auto&) {
                         // Disabling exits B but leaves it current, hence "[B]" on both lines: the
                         // exit comes from the first call and the entry from the second.
                         m.SetEnabled(false);
                         m.SetEnabled(true);
                       },
                       {"exit B [B]", "enter B [B]"},
                       1},
        TransitionCase{"TransitionWhileDisabledIsEnteredOnEnable",
                       0,
                       [](Machine& m, auto&) {
                         // A is exited here, while it is still current, so its line reads "[A]"
                         // and not "[C]" as in a direct transition. The next call only moves the
                         // choice to C, and enabling enters it without a second exit.
                         m.SetEnabled(false);
                         m.TransitionAt(2);
                         m.SetEnabled(true);
                       },
                       {"exit A [A]", "enter C [C]"},
                       2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateMachineTest, TransitionAskedForOnEntryHappensAtOnceNested) {
  StartAt(0);
  // The hook fires inside B's entry, before TransitionAt(1) has returned. The inner transition
  // exits B and enters C at once, and when the outer call finishes it must not make B current or
  // enabled again.
  states[1]->onEnter = [this] { machine->TransitionToNextState(); };
  machine->TransitionAt(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"exit A [B]", "enter B [B]", "exit B [C]", "enter C [C]"}));
  EXPECT_EQ(machine->CurrentState(), states[2]);
  EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, true}));
}

// One row for a rejected request. `act` also receives a state that the machine does not list, and
// `message` must match the exception text exactly.
struct BadTransitionCase {
  const char* name;
  std::function<void(Machine&, State* foreign)> act;
  std::string message;
};

class StateMachineBadTransitionTest : public StateMachineTest,
                                      public ::testing::WithParamInterface<BadTransitionCase> {};

TEST_P(StateMachineBadTransitionTest, RaisesAndChangesNothing) {
  StartAt(1);
  // Its log pointer stays null, so this state must not be entered or exited. The machine has to
  // reject it before touching either side.
  auto* foreign = engine::GameObject::Create("Foreign")->AddComponent<RecordingState>();
  try {
    GetParam().act(*machine, foreign);
    // FAIL returns from the test body, so the checks after the handler run only once an exception
    // has been caught.
    FAIL() << "expected an exception";
  } catch (const std::logic_error& e) {
    // Catching the base class covers both kinds of rejection, since std::invalid_argument and
    // std::out_of_range derive from std::logic_error.
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(machine->CurrentState(), states[1]);
  EXPECT_EQ(Enabled(), (std::vector<bool>{false, true, false}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateMachineBadTransitionTest,
    ::testing::Values(BadTransitionCase{"ForeignState", [](Machine& m, State* s) { m.TransitionTo(s); },
                                        "Given State does not exist in StateMachine!"},
                      BadTransitionCase{"NoState", [](Machine& m, State*) { m.TransitionTo(nullptr); },
                                        "Given State does not exist in StateMachine!"},
                      BadTransitionCase{"IndexPastTheEnd", [](Machine& m, State*) { m.TransitionAt(3); },
                                        "StateMachine: state index 3 is outside the 3 states of 'Machine'."},
                      BadTransitionCase{
                          "NegativeIndex", [](Machine& m, State*) { m.TransitionAt(-1); },
                          "StateMachine: state index -1 is outside the 3 states of 'Machine'."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateMachineTest, StateOfAnotherMachineIsForeign) {
  engine::GameObject* other = engine::GameObject::Create("Other");
  // Kept inactive until its state is listed, for the same reason as in SetUp: the creation step
  // must find a filled list.
  other->SetActive(false);
  auto* otherMachine = other->AddComponent<Machine>();
  auto* otherState = other->AddComponent<RecordingState>();
  otherState->calls = &calls;
  otherMachine->states.emplace_back(otherState);
  other->SetActive(true);
  StartAt(0);
  // Belonging to some machine is not enough; the state has to be in the list of the machine that
  // is asked.
  EXPECT_THROW(machine->TransitionTo(otherState), std::invalid_argument);
  EXPECT_EQ(machine->CurrentState(), states[0]);
}

TEST_F(StateMachineTest, TransitionBeforeTheFirstStartOnlyChoosesTheStartState) {
  // No frame has run yet, so there is no state to exit and B is not entered here. The first start
  // then enters B instead of A, which never appears in the log.
  machine->TransitionAt(1);
  EXPECT_TRUE(calls.empty());
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter B [B]"})) << "entered once, at the start";
  EXPECT_EQ(Enabled(), (std::vector<bool>{false, true, false}));
}

TEST_F(StateMachineTest, DisablingBeforeTheFirstStartExitsNothing) {
  // A has not been entered at this point, so disabling has nothing to exit and enabling does not
  // bring the entry forward. It still waits for the first frame.
  machine->SetEnabled(false);
  machine->SetEnabled(true);
  EXPECT_TRUE(calls.empty());
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter A [A]"}));
}

TEST_F(StateMachineTest, WithoutStatesNothingHappens) {
  engine::GameObject* go = engine::GameObject::Create("Empty");
  auto* empty = go->AddComponent<Machine>();
  Frames(1);
  EXPECT_EQ(empty->CurrentState(), nullptr);
  empty->TransitionToNextState();
  // With an empty list index 0 is accepted and does nothing, while index 1 is out of range. Moving
  // to the next state must also cope with a list of length zero.
  empty->TransitionAt(0);
  EXPECT_THROW(empty->TransitionAt(1), std::out_of_range);
}

TEST_F(StateMachineTest, AnUnsetEntryIsReportedAndHasNoCurrentState) {
  engine::GameObject* go = engine::GameObject::Create("Gappy");
  go->SetActive(false);
  auto* gappy = go->AddComponent<Machine>();
  auto* only = go->AddComponent<RecordingState>();
  only->SetName("Only");
  only->calls = &calls;
  // The second entry is left unset on purpose. Activation reports it in the log, but the machine
  // stays usable.
  gappy->states = {engine::Ref<State>(only), engine::Ref<State>()};
  go->SetActive(true);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "StateMachine: states[1] of 'Gappy' is not set."));
  Frames(1);
  calls.clear();
  gappy->TransitionToNextState();
  // The unset entry becomes current, so the bracket shows "none" and there is no entry line,
  // because no state exists to enter.
  EXPECT_EQ(calls, (std::vector<std::string>{"exit Only [none]"}));
  EXPECT_EQ(gappy->CurrentState(), nullptr);
  // Index 1 is the last of two, so the next one wraps to 0 and the valid state is entered again.
  gappy->TransitionToNextState();
  EXPECT_EQ(calls.back(), "enter Only [Only]");
}

}  // namespace
