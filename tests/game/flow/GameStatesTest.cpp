/*
 * Drives the state machine of a loaded scene with frames and injected pointer presses, and checks
 * which state is current and what the states announce. SetUp adds its listeners before it loads
 * the scene, so an event emitted at start would be recorded too. The listeners add one line per
 * event to a shared list, naming the sender and the state current at that moment, so one
 * comparison with the list checks number, order and content together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "framework/event_bus/EventBus.h"
#include "framework/event_bus/EventBusConfigModule.h"
#include "framework/events/LevelEvents.h"
#include "game/GameTypes.h"
#include "game/events/GameFlowEvents.h"
#include "game/flow/GameplayState.h"
#include "game/flow/StateMachine.h"
#include "game/flow/States.h"
#include "game/flow/TapToPlayState.h"
#include "game/flow/WinState.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::LogSeverity;
using Vantro::Game::GameplayState;
using Vantro::Game::States;
using Vantro::Game::TapToPlayState;
using Vantro::Game::WinState;
using Vantro::Game::WinStateEvent;
using Vantro::Keldra::Common::LevelStartEvent;
using Vantro::Keldra::Common::EventBus::EventBus;
using Vantro::Keldra::Common::EventBus::EventBusConfigModule;
using Vantro::Keldra::Common::EventBus::EventListener;
using Machine = Vantro::Game::StateMachine;

// The game screen of tests/fixtures/game_flow: the machine lists tap to play, gameplay and win,
// and States refers to the three.
class GameStatesTest : public testsupport::EngineTest {
 protected:
  void RegisterTypes() override { Vantro::Game::RegisterGameTypes(); }
  void SetUp() override {
    engine::EngineOptions options;
    options.assetsDir = Fixture("game_flow");
    options.buildScenes = {"Scenes/Flow.json"};
    MakeEngine(std::move(options));
    EventBusConfigModule::ResetInstanceForTests();
    _busConfig = std::make_unique<EventBusConfigModule>();
    framework_test::Bootstrap({_busConfig.get()});
    // Both listeners are bound to this fixture's address, so they must be gone from the buses
    // before the fixture is.
    EventBus<LevelStartEvent>::AddListener(
        EventListener<LevelStartEvent>::Bind<&GameStatesTest::OnLevelStart>(this));
    EventBus<WinStateEvent>::AddListener(EventListener<WinStateEvent>::Bind<&GameStatesTest::OnWin>(this));

    engine::SceneManager::LoadScene(0);
    Frames(1);  // the load completes at the end of the frame
    machine = engine::FindFirstObjectByType<Machine>();
    tapToPlay = engine::FindFirstObjectByType<TapToPlayState>();
    gameplay = engine::FindFirstObjectByType<GameplayState>();
    win = engine::FindFirstObjectByType<WinState>();
    // The listeners and tests use these pointers unchecked; a fatal failure here keeps the test
    // body from running.
    ASSERT_TRUE(machine && tapToPlay && gameplay && win);
    Frames(2);  // started, and the start state updated once
  }

  void TearDown() override {
    // The listener lists are static and outlive the fixture. An entry left here would call into a
    // destroyed object at the next emit.
    EventBus<LevelStartEvent>::Listeners.clear();
    EventBus<WinStateEvent>::Listeners.clear();
    EngineTest::TearDown();
    EventBusConfigModule::ResetInstanceForTests();
  }

  // Runs inside the emit, so it sees the machine in the middle of the transition and not after it
  // has settled.
  void OnLevelStart(engine::Object* sender, LevelStartEvent e) {
    events.push_back(fmt::format("LevelStart({},{}) from {} while {}", e.LevelIndex, e.VirtualIndex,
                                 Describe(sender), Describe(machine->CurrentState())));
    EXPECT_FALSE(tapToPlay->enabled()) << "tap to play is left before gameplay is entered";
    EXPECT_TRUE(gameplay->enabled());
  }
  void OnWin(engine::Object* sender, WinStateEvent) {
    events.push_back(
        fmt::format("Win from {} while {}", Describe(sender), Describe(machine->CurrentState())));
  }

  // Compares addresses. Null reads "none" only once SetUp has filled the pointers; before that it
  // would match the first null one and read "tapToPlay".
  [[nodiscard]] std::string Describe(const engine::Object* o) const {
    if (o == tapToPlay) return "tapToPlay";
    if (o == gameplay) return "gameplay";
    if (o == win) return "win";
    return o ? "other" : "none";
  }

  // Down and up get a frame each, so the states see the pointer go down in one frame and up in the
  // next, and a following Press starts from a released pointer.
  void Press() {
    engine::Input::InjectPointerDown(0, {10, 10});
    Frames(1);
    engine::Input::InjectPointerUp(0, {10, 10});
    Frames(1);
  }

  Machine* machine = nullptr;
  TapToPlayState* tapToPlay = nullptr;
  GameplayState* gameplay = nullptr;
  WinState* win = nullptr;
  std::vector<std::string> events;

 private:
  std::unique_ptr<EventBusConfigModule> _busConfig;
};

TEST_F(GameStatesTest, WaitsInTapToPlayWithoutAnnouncingTheLevel) {
  Frames(30);
  EXPECT_EQ(machine->CurrentState(), tapToPlay);
  EXPECT_TRUE(tapToPlay->enabled());
  EXPECT_FALSE(gameplay->enabled() || win->enabled());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(States::Instance()->GameplayState(), gameplay) << "States reads its stored references";
}

TEST_F(GameStatesTest, FirstPressStartsTheLevelOnceAndLaterPressesDoNothing) {
  engine::Input::InjectKeyDown(engine::KeyCode::Space);
  Frames(2);
  EXPECT_TRUE(events.empty()) << "only the pointer counts";
  Press();
  EXPECT_EQ(events, (std::vector<std::string>{"LevelStart(0,0) from gameplay while gameplay"}));
  EXPECT_EQ(machine->CurrentState(), gameplay);
  Press();
  Press();
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(machine->CurrentState(), gameplay);
}

TEST_F(GameStatesTest, EveryEntryOfWinAnnouncesTheWinOnce) {
  Press();
  // The machine goes round its list: Press leaves tap to play for gameplay, this call goes on to
  // win, and the next one wraps from win to tap to play.
  machine->TransitionToNextState();
  // Win is updated for three frames here, which must not announce it again.
  Frames(3);
  machine->TransitionToNextState();  // back to tap to play
  Frames(3);
  Press();
  // No frame runs after this call, so the win has to be announced within the transition itself.
  machine->TransitionToNextState();
  EXPECT_EQ(events, (std::vector<std::string>{
                        "LevelStart(0,0) from gameplay while gameplay",
                        "Win from win while win",
                        "LevelStart(0,0) from gameplay while gameplay",
                        "Win from win while win",
                    }));
  EXPECT_EQ(machine->CurrentState(), win);
}

TEST_F(GameStatesTest, APressWithoutAConfiguredGameplayStateIsLoggedAndChangesNothing) {
  // Clears only the reference that States holds; the gameplay component stays in the scene.
  States::Instance()->SetGameplayState(nullptr);
  Press();
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "Given State does not exist in StateMachine!"));
  EXPECT_EQ(machine->CurrentState(), tapToPlay);
  EXPECT_TRUE(events.empty());
}

}  // namespace
