#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "framework/events/AdEvents.h"
#include "framework/events/LevelEvents.h"
#include "game/flow/RegisterFlowTypes.h"
#include "game/flow/States.h"
#include "game/rewarded/RewardedPopUp.h"
#include "game/screen/ScreenAndRewardTypes.h"
#include "game/upgrades/UpgradeButton.h"
#include "tests/game/GameTestSupport.h"

// The whole game screen as data configures it, driven frame by frame: two chained tracks, the score
// manager, three upgrade buttons and their manager, a rewarded manager with two offers and the
// game's state machine; then a second run over the same store.
namespace game_test {
namespace {

using engine::PlayerPrefs;
using Vantro::Keldra::Common::LevelStartEvent;
using Vantro::Keldra::Common::RewardedRequestedEvent;

class FullGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Vantro::Game::RegisterFlowTypes();
    Vantro::Game::RegisterScreenAndRewardTypes();
    Vantro::Game::States::ResetStaticsForTests();
    Load(nullptr);
  }
  void TearDown() override {
    GameTest::TearDown();
    Vantro::Game::States::ResetStaticsForTests();
  }

  // Starts an engine on the fixture scene, over `store` or a fresh memory store.
  void Load(std::unique_ptr<engine::KeyValueStore> store) {
    engine::EngineOptions options;
    options.assetsDir = Fixture("game");
    options.buildScenes = {"Scenes/FullGame.json"};
    options.store = std::move(store);
    MakeEngine(std::move(options));
    engine::Resources::SetRoots({Fixture("game/Resources")});
    engine::SceneManager::LoadScene(0);
    Frames(1, 0);
    ASSERT_TRUE(engine::SceneManager::GetActiveScene().isLoaded());
    tracks = engine::FindObjectsByType<Bowel>();
    buttons = engine::FindObjectsByType<UpgradeButton>();
    ASSERT_EQ(tracks.size(), 2u);
    ASSERT_EQ(buttons.size(), 3u);
  }

  void RestartOverTheSameStore() {
    auto table = CommittedStore();
    engine.reset();
    ForgetSingletons();
    Vantro::Game::States::ResetStaticsForTests();
    Load(std::make_unique<engine::KeyValueStore>(std::make_unique<engine::MemoryStoreBackend>(table)));
  }

  int Balance() { return ScoreManager::Instance()->ScoreCount(); }

  void Press() {
    engine::Input::InjectPointerDown(0, {540, 960});
    Frames(1);
    engine::Input::InjectPointerUp(0, {540, 960});
    Frames(1);
  }

  std::vector<Bowel*> tracks;
  std::vector<UpgradeButton*> buttons;
};

TEST_F(FullGameTest, FoodPaysUpgradesChangeEveryTrackAndASecondRunContinues) {
  EventRecorder<LevelStartEvent> starts;
  Frames(60 * 3);
  EXPECT_EQ(starts.Count(), 0u) << "the level waits for the first touch";
  EXPECT_GT(Balance(), 0) << "digestion runs in tap to play too";

  Press();
  EXPECT_EQ(starts.Count(), 1u);
  auto* screen = engine::FindFirstObjectByType<UiManager>();
  EXPECT_FALSE(screen->tutorialPanel->activeSelf());
  EXPECT_TRUE(screen->gameplayPanel->activeSelf());

  Frames(60 * 20);
  int earned = Balance();
  EXPECT_GT(earned, 10);
  EXPECT_EQ(PlayerPrefs::GetInt("Money"), earned);
  EXPECT_EQ(screen->ScoreCounter()->text(), std::to_string(earned));
  EXPECT_FALSE(tracks[1]->foods.empty()) << "the second track is fed by the first";

  // Enough money for every upgrade: the debug key, then one purchase of each.
  engine::Input::InjectKeyDown(engine::KeyCode::W);
  Frames(1);
  engine::Input::InjectKeyUp(engine::KeyCode::W);
  Frames(1);
  std::vector<float> intervals, speeds;
  for (Bowel* t : tracks) {
    intervals.push_back(t->foodAddingTimeInterval);
    speeds.push_back(t->normalBowelFoodSpeed);
  }
  for (UpgradeButton* b : buttons) {
    ASSERT_TRUE(b->upgradeButton->interactable()) << b->upgradeName;
    int before = Balance();
    ASSERT_TRUE(b->upgradeButton->Click());
    EXPECT_EQ(Balance(), before - (b->upgradeName == "FoodArrival"      ? 5
                                   : b->upgradeName == "DigestionSpeed" ? 8
                                                                        : 10));
    Frames(1);
  }
  for (size_t i = 0; i < tracks.size(); ++i) {
    EXPECT_FLOAT_EQ(tracks[i]->foodAddingTimeInterval, intervals[i] - 0.1f);
    EXPECT_FLOAT_EQ(tracks[i]->normalBowelFoodSpeed, speeds[i] + 0.005f);
  }
  EXPECT_EQ(tracks[0]->numberSpawner->scoreIncrease, 2);
  int balance = Balance();
  // Every track writes its interval under the same key; the last listener called (the oldest) wins.
  float storedInterval = PlayerPrefs::GetFloat("FoodSpawningSpeedUpgrade");
  EXPECT_FLOAT_EQ(storedInterval, intervals[0] - 0.1f);

  RestartOverTheSameStore();
  Frames(1);  // started: stored values read back
  EXPECT_EQ(Balance(), balance) << "the balance was stored under Money";
  for (UpgradeButton* b : buttons) EXPECT_EQ(b->upgradeLevel, 2) << b->upgradeName;
  for (size_t i = 0; i < tracks.size(); ++i) {
    EXPECT_FLOAT_EQ(tracks[i]->foodAddingTimeInterval, storedInterval);
    EXPECT_FLOAT_EQ(tracks[i]->normalBowelFoodSpeed, speeds[i] + 0.005f);
  }
  EXPECT_EQ(tracks[0]->numberSpawner->scoreIncrease, 2);
  Frames(60 * 5);
  EXPECT_GT(Balance(), balance) << "play goes on from there";
}

TEST_F(FullGameTest, OffersComeInTurnAndAWatchedAdBoostsEveryTrack) {
  struct AnsweringProvider {
    int requests = 0;
    void On(engine::Object*, RewardedRequestedEvent e) {
      ++requests;
      if (e.onRewardedWatched) e.onRewardedWatched();
    }
  } provider;
  using Listener = Vantro::Keldra::Common::EventBus::EventListener<RewardedRequestedEvent>;
  auto listener = Listener::Bind<&AnsweringProvider::On>(&provider);
  Vantro::Keldra::Common::EventBus::EventBus<RewardedRequestedEvent>::AddListener(listener);

  auto offers = engine::FindObjectsByType<RewardedPopUp>(engine::FindInactive::Include);
  ASSERT_EQ(offers.size(), 2u);
  Frames(60 * 5 + 2);
  ASSERT_TRUE(offers[0]->gameObject()->activeSelf()) << "the first offer after the interval";
  EXPECT_FALSE(offers[1]->gameObject()->activeSelf());
  Frames(1);
  ASSERT_TRUE(offers[0]->rewardedAcceptButton->Click());
  EXPECT_EQ(provider.requests, 1);
  EXPECT_FALSE(offers[0]->gameObject()->activeSelf());
  for (Bowel* t : tracks) EXPECT_TRUE(t->autoFastDigestionAccepted);
  Frames(2);
  for (Bowel* t : tracks) EXPECT_FLOAT_EQ(t->bowelFoodSpeed, t->fastBowelFoodSpeed);

  Frames(60 * 5);
  EXPECT_TRUE(offers[1]->gameObject()->activeSelf()) << "then the second";
  Vantro::Keldra::Common::EventBus::EventBus<RewardedRequestedEvent>::RemoveListener(listener);
}

}  // namespace
}  // namespace game_test
