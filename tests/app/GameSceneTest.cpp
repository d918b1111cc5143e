// The shipped game scene as a player meets it: the first touch, the end panels and their buttons,
// all pressed through pointer input at the controls' places on the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/facade/WaveloSDK.h"
#include "analytics/mock/VantroAnalytics.h"
#include "app/Autoplayer.h"
#include "app/GameReadout.h"
#include "app/Registration.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/AnalyticsEvents.h"
#include "game/digestion/Bowel.h"
#include "game/events/GameFlowEvents.h"
#include "game/flow/StateMachine.h"
#include "game/flow/States.h"
#include "game/score/ScoreManager.h"
#include "game/screen/UiManager.h"
#include "game/upgrades/UpgradeButton.h"
#include "game/upgrades/UpgradeManager.h"
#include "sdk/Services.h"
#include "sdk/ads/ScriptedAdMediation.h"
#include "sdk/attribution/AttributionSimulation.h"
#include "sdk/services/DependencyCheckSimulation.h"
#include "sdk/services/ScriptedRemoteConfig.h"
#include "sdk/social/SocialSimulation.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::LogSeverity;
using Vantro::Game::UiManager;

class GameSceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    Forget();
    engine::EngineOptions options;
    options.assetsDir = DIGEST_ASSETS_DIR;
    MakeEngine(std::move(options));
    digest::app::RegisterAllTypes();
    digest::app::InstallStartupHooks();
    // The shipped scenes reach the outside SDKs; scripted ones that never report stand in.
    sdk::Services::SetAdMediation(std::make_shared<sdk::ScriptedAdMediation>());
    sdk::Services::SetRemoteConfig(std::make_shared<sdk::ScriptedRemoteConfig>());
    sdk::Services::SetDependencies(std::make_shared<sdk::ScriptedDependencyCheck>());
    sdk::Services::SetSocial(std::make_shared<sdk::ScriptedSocial>());
    sdk::Services::SetAttribution(std::make_shared<sdk::ScriptedAttribution>());
    engine->Start();
    for (int i = 0; i < 600 && !engine::FindFirstObjectByType<UiManager>(); ++i) Frames(1, kDt);
    Frames(3, kDt);  // the screen's components start, the first level is placed
  }
  void TearDown() override {
    engine.reset();
    sdk::Services::Reset();
    Forget();
  }
  static void Forget() {}

  static UiManager& Screen() { return *engine::FindFirstObjectByType<UiManager>(); }

  // A finger down and up at the centre of `control`, one frame each.
  void Tap(const engine::GameObject& control) {
    std::optional<engine::Vector2> at = digest::app::ScreenCentreOf(control);
    ASSERT_TRUE(at) << control.Name() << " has no place on the screen";
    engine::Input::InjectPointerDown(0, *at);
    Frames(1, kDt);
    engine::Input::InjectPointerUp(0, *at);
    Frames(1, kDt);
  }

  static std::vector<Bowel*> Tracks() { return engine::FindObjectsByType<Bowel>(); }

  [[nodiscard]] std::string Complaints() {
    std::string out;
    for (const engine::LogEntry& e : log->Entries())
      if (e.severity != LogSeverity::Info)
        out += std::string(engine::SeverityName(e.severity)) + ": " + e.text + "\n";
    return out;
  }

  static constexpr float kDt = 1.0f / 32;
};

TEST_F(GameSceneTest, LoadsWithoutComplaintsAndWaitsForTheFirstTouch) {
  ASSERT_NE(engine::FindFirstObjectByType<UiManager>(), nullptr) << Complaints();
  UiManager& screen = Screen();
  EXPECT_TRUE(screen.tutorialPanel->activeInHierarchy());
  EXPECT_FALSE(screen.gameplayPanel->activeInHierarchy());
  EXPECT_EQ(Tracks().size(), 1u);  // the first level's track

  // Three upgrades with distinct names that share no key with another stored value.
  std::vector<UpgradeButton*> upgrades =
      engine::FindObjectsByType<UpgradeButton>(engine::FindInactive::Include);
  ASSERT_EQ(upgrades.size(), 3u);
  for (size_t i = 0; i < upgrades.size(); ++i) {
    for (const char* key :
         {"Money", "DigestingSpeedUpgrade", "FoodSpawningSpeedUpgrade", "ScoreIncreaserUpgrade"})
      EXPECT_NE(upgrades[i]->upgradeName, key);
    for (size_t j = i + 1; j < upgrades.size(); ++j)
      EXPECT_NE(upgrades[i]->upgradeName, upgrades[j]->upgradeName);
    EXPECT_EQ(upgrades[i]->onClickEvent.GetPersistentEventCount(), 1u);
  }

  // The first touch lands on the tap-to-play panel: the level starts, and the tutorial hand waits
  // for the first tap on the background, which it does not get from that touch.
  Tap(*screen.tutorialPanel);
  EXPECT_FALSE(screen.tutorialPanel->activeInHierarchy());
  EXPECT_TRUE(screen.gameplayPanel->activeInHierarchy());
  EXPECT_TRUE(screen.tutorialHand->activeInHierarchy());
  Tap(*screen.backgroundTapButton->gameObject());
  EXPECT_FALSE(screen.tutorialHand->activeInHierarchy());
  EXPECT_TRUE(Tracks().front()->isDigestionSpeedUp);

  Frames(10 * 32, kDt);
  EXPECT_EQ(Complaints(), "");
}

TEST_F(GameSceneTest, TheWinPanelsButtonLoadsTheNextLevel) {
  UiManager& screen = Screen();
  Tap(*screen.tutorialPanel);
  engine::FindFirstObjectByType<Vantro::Game::StateMachine>()->TransitionToNextState();  // gameplay -> win
  Frames(56, kDt);  // the panel comes up 1.5 s later
  ASSERT_TRUE(screen.winPanel->activeInHierarchy());
  EXPECT_FALSE(screen.scorePanel->activeInHierarchy());

  engine::GameObject* next = screen.winPanel->GetComponentInChildren<engine::Button>()->gameObject();
  Tap(*next);
  Frames(4, kDt);
  EXPECT_EQ(Tracks().size(), 2u) << Complaints();  // the second level has two chained tracks
}

TEST_F(GameSceneTest, TheFailPanelsButtonReloadsTheLevel) {
  UiManager& screen = Screen();
  Tap(*screen.tutorialPanel);
  Bowel* before = Tracks().front();
  Vantro::Keldra::Common::EventBus::EventBus<Vantro::Game::LoseStateEvent>::Emit(nullptr, {});
  Frames(56, kDt);
  ASSERT_TRUE(screen.failPanel->activeInHierarchy());

  engine::Ref<Bowel> old(before);
  Tap(*screen.failPanel->GetComponentInChildren<engine::Button>()->gameObject());
  Frames(4, kDt);
  ASSERT_EQ(Tracks().size(), 1u) << Complaints();
  EXPECT_FALSE(old) << "the level's track was not replaced";
}

TEST_F(GameSceneTest, TheMockAnalyticsPanelShowsAMockEventForItsTimeOverTheGame) {
  using Vantro::Keldra::Common::Analytics::VantroAnalytics;
  auto* mock = engine::FindFirstObjectByType<VantroAnalytics>();
  ASSERT_NE(mock, nullptr);
  ASSERT_NE(mock->AnalyticsMessageCanvas(), nullptr);
  ASSERT_NE(mock->AnalyticsMessageText(), nullptr);
  EXPECT_FALSE(mock->AnalyticsMessageCanvas()->enabled()) << "hidden until a message comes";
  EXPECT_GT(mock->AnalyticsMessageCanvas()->sortingOrder(), 0) << "over the game screen";
  Vantro::Keldra::Common::EventBus::EventBus<Vantro::Keldra::Common::LevelStartAnalyticsEvent>::Emit(
      nullptr, Vantro::Keldra::Common::LevelStartAnalyticsEvent(2, 40));
  EXPECT_TRUE(mock->AnalyticsMessageCanvas()->enabled());
  EXPECT_EQ(mock->AnalyticsMessageText()->text(), "Level Started \n LevelIndex: 2 \n Score:40");
  Frames(static_cast<int>(mock->analyticsMessageDuration * 32) + 2, kDt);
  EXPECT_FALSE(mock->AnalyticsMessageCanvas()->enabled());
  EXPECT_EQ(Complaints(), "");
}

TEST_F(GameSceneTest, TheAutoplayerActsOnlyThroughPointerInput) {
  auto levels = [] {
    int sum = 0;
    for (UpgradeButton* b : engine::FindObjectsByType<UpgradeButton>()) sum += b->upgradeLevel;
    return sum;
  };
  auto play = [&](digest::app::Autoplayer& player, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 32); ++i) {
      player.BeforeFrame();
      Frames(1, kDt);
    }
  };
  digest::app::Autoplayer player;

  // With the controls deaf to the pointer, its presses still start the level (the tap-to-play state
  // reads the raw pointer), but no tap boosts the tracks and nothing is bought, however often it
  // presses an affordable upgrade.
  engine::EventSystem* input = engine::FindFirstObjectByType<engine::EventSystem>();
  ASSERT_NE(input, nullptr);
  input->SetEnabled(false);
  play(player, 40);
  EXPECT_TRUE(player.LevelStarted());
  EXPECT_TRUE(Screen().gameplayPanel->activeInHierarchy());
  EXPECT_GT(player.counts().purchases, 0);
  EXPECT_GT(player.counts().backgroundTaps, 0);
  EXPECT_EQ(levels(), 3);
  EXPECT_TRUE(Screen().tutorialHand->activeInHierarchy());  // no background tap arrived

  input->SetEnabled(true);
  play(player, 10);
  EXPECT_GT(levels(), 3);
  EXPECT_FALSE(Screen().tutorialHand->activeInHierarchy());
}

}  // namespace
