// The "Welcome back" panel over two runs of one saved game: offered after the time away, collected
// once, doubled by a watched rewarded ad, and credited anyway when the game quits with it open.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Lifetime.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Button.h"
#include "framework/events/AdEvents.h"
#include "framework/modules/ModuleRegistry.h"
#include "game/GameTypes.h"
#include "game/score/OfflineEarnings.h"
#include "game/screen/GameConfig.h"
#include "tests/game/GameTestSupport.h"

namespace game_test {
namespace {

using Vantro::Game::OfflineEarnings;
using Vantro::Game::Core::GameConfig;
using Vantro::Keldra::Common::RewardedRequestedEvent;
using Vantro::Keldra::Common::ModuleManagement::ModuleRegistry;

constexpr double kSavedAt = 1'800'000'000;

class OfflineEarningsPanelTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GameConfig::ResetInstanceForTests();
    Vantro::Game::RegisterGameTypes();
    config = std::make_unique<GameConfig>();
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeid(GameConfig));
    ASSERT_NE(type, nullptr);
    engine::ReadContext ctx("game config");
    engine::TypeRegistry::ReadFields(*type, static_cast<engine::Object*>(config.get()),
                                     engine::Json::parse(R"(
      {"Shared": {"offlineEarnings": {"enabled": true, "capSeconds": 7200, "minimumSeconds": 60, "share": 0.5}}})"),
                                     ctx);
    // Bootstrapped again, now with the game's configuration beside the bus's.
    ModuleRegistry::Load().modules.emplace_back(config.get());
    EventBusConfigModule::ResetInstanceForTests();
    Vantro::Keldra::Common::ModuleManagement::Bootstrapper::StartupHook();
    // The first run: a balance saved at kSavedAt.
    Run(kSavedAt, {});
    engine::PlayerPrefs::SetInt(ScoreManager::kMoneyKey, 100);
    Frames(1, 0);
  }
  void TearDown() override {
    GameTest::TearDown();
    GameConfig::ResetInstanceForTests();
  }

  // A run over what the last one committed (the first over an empty save), its clock at `at`.
  void Run(double at, engine::MemoryStoreBackend::Table saved) {
    engine.reset();
    engine::EngineOptions options;
    options.store =
        std::make_unique<engine::KeyValueStore>(std::make_unique<engine::MemoryStoreBackend>(saved));
    options.stampCommits = true;
    options.wallClock = std::make_shared<engine::ManualWallClock>(at);
    MakeEngine(std::move(options));
  }

  // The game screen of a run: one track paying 1 at each of its 4 checkpoints for a food a second
  // (4 a second), the score, and the panel.
  void MakeScreen() {
    MakeTrack("Track", [](Bowel& b) {
      b.generateFood = true;
      b.foodAddingTimeInterval = 1;
    });
    scores = MakeScoreManager();
    panel = engine::GameObject::Create("WelcomeBack");
    amount = engine::GameObject::Create("Amount")->AddComponent<engine::Text>();
    away = engine::GameObject::Create("Away")->AddComponent<engine::Text>();
    collect = engine::GameObject::Create("Collect")->AddComponent<engine::Button>();
    twice = engine::GameObject::Create("Twice")->AddComponent<engine::Button>();
    earnings = engine::GameObject::Create("Earnings")->AddComponent<OfflineEarnings>();
    earnings->panel = panel;
    earnings->amountLabel = amount;
    earnings->awayLabel = away;
    earnings->collectButton = collect;
    earnings->doubleButton = twice;
    Frames(2, 0);  // everything starts, then the panel sees the started track
  }

  std::unique_ptr<GameConfig> config;
  ScoreManager* scores = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Text* amount = nullptr;
  engine::Text* away = nullptr;
  engine::Button* collect = nullptr;
  engine::Button* twice = nullptr;
  OfflineEarnings* earnings = nullptr;
};

TEST_F(OfflineEarningsPanelTest, AnHourAwayIsOfferedAndCollectedOnce) {
  Run(kSavedAt + 3600, CommittedStore());
  MakeScreen();
  ASSERT_EQ(earnings->CurrentState(), OfflineEarnings::State::Offered);
  EXPECT_EQ(earnings->Amount(), 7200) << "4 a second for an hour, half of it shared";
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(amount->text(), "+7.2K");
  EXPECT_EQ(away->text(), "You were away 1 h");
  const int before = scores->ScoreCount();
  ASSERT_TRUE(collect->Click());
  EXPECT_EQ(scores->ScoreCount(), before + 7200);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ScoreManager::kMoneyKey), before + 7200);
  EXPECT_FALSE(panel->activeSelf());
  collect->Click();
  EXPECT_EQ(scores->ScoreCount(), before + 7200) << "paid once";

  // The same absence is not paid again by a game screen made anew in this run.
  engine::Destroy(earnings->gameObject());
  Frames(1, 0);
  auto* again = engine::GameObject::Create("Again")->AddComponent<OfflineEarnings>();
  Frames(2, 0);
  EXPECT_EQ(again->CurrentState(), OfflineEarnings::State::Done);
}

TEST_F(OfflineEarningsPanelTest, AWatchedAdDoublesTheAmountAndAnythingElseLeavesThePanelUp) {
  std::vector<std::function<void()>> watched, canceled;
  EventRecorder<RewardedRequestedEvent> requests;
  requests.onEvent = [&] {
    watched.push_back(requests.events.back().onRewardedWatched);
    canceled.push_back(requests.events.back().onRewardedCanceled);
  };
  Run(kSavedAt + 3600, CommittedStore());
  MakeScreen();
  const int before = scores->ScoreCount();
  ASSERT_TRUE(twice->Click());
  twice->Click();
  ASSERT_EQ(requests.Count(), 1u) << "one ad at a time";
  canceled[0]();
  EXPECT_EQ(earnings->CurrentState(), OfflineEarnings::State::Offered) << "a cancelled ad pays nothing more";
  ASSERT_TRUE(twice->Click());
  ASSERT_EQ(requests.Count(), 2u);
  watched[1]();
  EXPECT_EQ(scores->ScoreCount(), before + 2 * 7200);
  EXPECT_FALSE(panel->activeSelf());
  watched[1]();
  watched[0]();
  EXPECT_EQ(scores->ScoreCount(), before + 2 * 7200) << "late answers pay nothing";

  // An answer after the panel's component is gone reaches nothing.
  engine::Destroy(earnings->gameObject());
  Frames(1, 0);
  watched[1]();
}

TEST_F(OfflineEarningsPanelTest, QuittingWithThePanelOpenStillCreditsTheAmount) {
  Run(kSavedAt + 3 * 3600, CommittedStore());
  MakeScreen();
  ASSERT_EQ(earnings->CurrentState(), OfflineEarnings::State::Offered);
  EXPECT_EQ(earnings->Amount(), 14400) << "two hours at most, half shared";
  const int before = engine::PlayerPrefs::GetInt(ScoreManager::kMoneyKey);
  engine->Quit();
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ScoreManager::kMoneyKey), before + 14400);
  EXPECT_FALSE(log->Contains(engine::LogSeverity::Warning, ""));
}

TEST_F(OfflineEarningsPanelTest, BackwardsTooShortOrSwitchedOffPaysNothing) {
  const auto saved = CommittedStore();
  for (double at : {kSavedAt - 3600, kSavedAt + 59}) {
    Run(at, saved);
    MakeScreen();
    EXPECT_EQ(earnings->CurrentState(), OfflineEarnings::State::Done) << at;
    EXPECT_FALSE(panel->activeSelf());
  }
  GameConfig::ResetInstanceForTests();  // no configuration: nothing is switched on
  Run(kSavedAt + 3600, saved);
  MakeScreen();
  EXPECT_EQ(earnings->CurrentState(), OfflineEarnings::State::Done);
}

}  // namespace
}  // namespace game_test
