/*
 * Plays the game from a loaded scene through frames, pointer presses, button clicks and emitted
 * events, then reads the outcome from labels, panels, tracks and stored values. SetUp goes through
 * Load, which builds an engine and caches the tracks and buttons. A restart takes the stored
 * table, destroys the engine and calls Load again, which renews the cached pointers. For replaced
 * levels a small loader is put behind the level locator and announces each load over the event bus
 * while the scene stays.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "framework/events/AdEvents.h"
#include "framework/events/LevelEvents.h"
#include "framework/events/LevelManagementEvents.h"
#include "framework/modules/Bootstrapper.h"
#include "framework/modules/ModuleRegistry.h"
#include "game/GameTypes.h"
#include "game/events/GameFlowEvents.h"
#include "game/flow/StateMachine.h"
#include "game/flow/States.h"
#include "game/flow/TapToPlayState.h"
#include "game/rewarded/RewardedPopUp.h"
#include "game/upgrades/UpgradeButton.h"
#include "levels/interfaces/ILevelLoader.h"
#include "levels/progression/LevelServiceLocator.h"
#include "tests/game/GameTestSupport.h"

// The whole game screen as data configures it, driven frame by frame: two chained tracks, the score
// manager, three upgrade buttons and their manager, a rewarded manager with two offers and the
// game's state machine; then a second run over the same store.
namespace game_test {
namespace {

using engine::PlayerPrefs;
using Vantro::Keldra::Common::LevelStartEvent;
using Vantro::Keldra::Common::RewardedRequestedEvent;
using Vantro::Keldra::Common::LevelManagement::LevelServiceLocator;
namespace Loaders = Vantro::Keldra::Common::LevelManagement::Loaders;
namespace LevelEvents = Vantro::Keldra::Common::LevelManagement::Events;

// A loader that keeps the screen and replaces only the level (as the prefab loader does), announcing
// each load with the two load events, synchronously.
class LevelOnlyLoader final : public Loaders::ILevelLoader {
 public:
  [[nodiscard]] Loaders::LevelLoadMethodAfterCompletion LevelLoadMethodAfterCompletion() const override {
    return {};
  }
  [[nodiscard]] Loaders::VirtualLevelIndexPersistence VirtualLevelIndexPersistence() const override {
    return {};
  }
  // Loads finish inside LoadLevelWithIndex, so there is no time between frames at which one is
  // pending.
  [[nodiscard]] bool IsLoading() const override { return false; }
  [[nodiscard]] bool IsInRandomLevelMode() const override { return false; }
  [[nodiscard]] int VirtualCurrentLevelIndex() const override { return _virtual; }
  [[nodiscard]] int CurrentLevelIndex() const override { return _current; }
  // The index starts at -1 and becomes 0 with the first load, so zero or more means that a level
  // has been loaded.
  [[nodiscard]] bool HasFirstLevelOfTheSessionLoaded() const override { return _current >= 0; }
  void SmartLoad() override {}
  void LoadFirstLevel() override { LoadLevelWithIndex(0, false); }
  // Passing true keeps the virtual index where it is, although both load events are still sent.
  void ReloadCurrentLevel() override { LoadLevelWithIndex(_current, true); }
  void LoadNextLevel() override { LoadLevelWithIndex(_current + 1, false); }
  void LoadLevelWithIndex(int index, std::optional<bool> isReload) override {
    // Without an explicit flag, loading the index that is already current counts as a reload.
    const bool reload = isReload.value_or(index == _current);
    // The old values are kept because both events report them, the second one after the fields
    // have changed. The first load goes from -1 to 0 in both indices; a reload of level 0 then
    // gives 0 to 0 in both, and the next level 0 to 1.
    const int before = _current, virtualBefore = _virtual, virtualAfter = _virtual + (reload ? 0 : 1);
    // Sent before the fields change, so a listener that asks the loader still sees the old level.
    // The completed event below goes out after the change.
    EventBus<LevelEvents::LevelLoadStartedEvent>::Emit(
        nullptr, LevelEvents::LevelLoadStartedEvent(before, index, reload, virtualBefore, virtualAfter));
    _current = index;
    _virtual = virtualAfter;
    EventBus<LevelEvents::LevelLoadCompletedEvent>::Emit(
        nullptr, LevelEvents::LevelLoadCompletedEvent(before, index, reload, virtualBefore, virtualAfter));
  }

 private:
  int _current = -1;
  int _virtual = -1;
};

class FullGameTest : public GameTest {
 protected:
  void RegisterTypes() override {
    GameTest::RegisterTypes();
    Vantro::Game::RegisterGameTypes();
    // Registering twice must be harmless; this fixture's tests all run on types registered this
    // way.
    Vantro::Game::RegisterGameTypes();
  }
  void SetUp() override {
    GameTest::SetUp();
    Load(nullptr);
  }
  void TearDown() override {
    // The fixture is taken down first, and the locator's shared instance is reset after it, so the
    // next test does not inherit this one's active loader.
    GameTest::TearDown();
    LevelServiceLocator::ResetInstanceForTests();
  }

  // Registers the level locator with `loader` as its active loader, as start-up would.
  void UseLoader(Loaders::ILevelLoader& loader) {
    // Ownership passes to the in-memory resources. The returned plain pointer is kept because the
    // registry has to list the locator and the loader is set on it afterwards.
    auto* locator = static_cast<LevelServiceLocator*>(
        engine::Resources::AddInMemory("LevelServiceLocator", std::make_unique<LevelServiceLocator>()));
    auto registry = std::make_unique<Vantro::Keldra::Common::ModuleManagement::ModuleRegistry>();
    registry->modules.emplace_back(locator);
    engine::Resources::AddInMemory("ModuleRegistry", std::move(registry));
    // The registry must already be in place under its resource name, with the locator among its
    // modules. The active loader is set once this hook has run.
    Vantro::Keldra::Common::ModuleManagement::Bootstrapper::StartupHook();
    locator->SetActiveLoader(&loader);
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
    // A frame of zero length lets the scene finish loading without advancing game time, so timers
    // in the tests start from nothing.
    Frames(1, 0);
    ASSERT_TRUE(engine::SceneManager::GetActiveScene().isLoaded());
    tracks = engine::FindObjectsByType<Bowel>();
    buttons = engine::FindObjectsByType<UpgradeButton>();
    // The tests index these lists directly, for example tracks[1] and offers in turn, so a wrong
    // count stops here. The assertion leaves only this function.
    ASSERT_EQ(tracks.size(), 2u);
    ASSERT_EQ(buttons.size(), 3u);
  }

  void RestartOverTheSameStore() {
    // Taken before the engine is destroyed. The second run gets a new store over this table, so
    // only values that were committed carry over.
    auto table = CommittedStore();
    // The old engine goes before Load creates its successor. Any object pointer a test kept from
    // the first run is invalid from here on; Load refreshes `tracks` and `buttons`.
    engine.reset();
    Load(std::make_unique<engine::KeyValueStore>(std::make_unique<engine::MemoryStoreBackend>(table)));
  }

  int Balance() { return ScoreManager::Instance()->ScoreCount(); }

  void Press() {
    // Press and release each get a frame of their own, so the game sees the pointer down in one
    // frame and up in a later one.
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
  // One snapshot is compared with the stored value and the label, so the manager, the store and
  // the screen must agree at the same moment.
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
  // Values before the purchases. The expected results are differences from these, so the test does
  // not depend on what each track is configured with.
  std::vector<float> intervals, speeds;
  for (Bowel* t : tracks) {
    intervals.push_back(t->foodAddingTimeInterval);
    speeds.push_back(t->normalBowelFoodSpeed);
  }
  for (UpgradeButton* b : buttons) {
    ASSERT_TRUE(b->upgradeButton->interactable()) << b->upgradeName;
    // Read again for each button, because the purchase before it and any payout in the frame
    // between them change the balance.
    int before = Balance();
    ASSERT_TRUE(b->upgradeButton->Click());
    // No frame runs between the click and this check, so the difference is exactly the price: 5, 8
    // or 10 depending on the upgrade's name.
    EXPECT_EQ(Balance(), before - (b->upgradeName == "FoodArrival"      ? 5
                                   : b->upgradeName == "DigestionSpeed" ? 8
                                                                        : 10));
    Frames(1);
  }
  for (size_t i = 0; i < tracks.size(); ++i) {
    // One click reaches both tracks: each interval drops by 0.1 and each speed rises by 0.005 from
    // that track's own value.
    EXPECT_FLOAT_EQ(tracks[i]->foodAddingTimeInterval, intervals[i] - 0.1f);
    EXPECT_FLOAT_EQ(tracks[i]->normalBowelFoodSpeed, speeds[i] + 0.005f);
  }
  EXPECT_EQ(tracks[0]->numberSpawner->scoreIncrease, 2);
  int balance = Balance();
  // Every track writes its interval under the same key; the last listener called (the oldest) wins.
  float storedInterval = PlayerPrefs::GetFloat("FoodSpawningSpeedUpgrade");
  // The tracks share one key, so the store holds a single interval, here the first track's. After
  // the restart both tracks are expected to read that one.
  EXPECT_FLOAT_EQ(storedInterval, intervals[0] - 0.1f);

  RestartOverTheSameStore();
  Frames(1);  // started: stored values read back
  EXPECT_EQ(Balance(), balance) << "the balance was stored under Money";
  // One purchase per button in the first run leaves each at level 2, and the level must survive
  // the restart.
  for (UpgradeButton* b : buttons) EXPECT_EQ(b->upgradeLevel, 2) << b->upgradeName;
  for (size_t i = 0; i < tracks.size(); ++i) {
    // Compared with the stored interval and not with intervals[i], because the second track takes
    // over the shared value whatever its own was.
    EXPECT_FLOAT_EQ(tracks[i]->foodAddingTimeInterval, storedInterval);
    EXPECT_FLOAT_EQ(tracks[i]->normalBowelFoodSpeed, speeds[i] + 0.005f);
  }
  EXPECT_EQ(tracks[0]->numberSpawner->scoreIncrease, 2);
  Frames(60 * 5);
  EXPECT_GT(Balance(), balance) << "play goes on from there";
}

TEST_F(FullGameTest, OffersComeInTurnAndAWatchedAdBoostsEveryTrack) {
  // Stands in for an ad provider that answers immediately: the reward callback runs inside the
  // request, so its effects are visible as soon as the click returns.
  struct AnsweringProvider {
    int requests = 0;
    void On(engine::Object*, RewardedRequestedEvent e) {
      ++requests;
      if (e.onRewardedWatched) e.onRewardedWatched();
    }
  } provider;
  using Listener = Vantro::Keldra::Common::EventBus::EventListener<RewardedRequestedEvent>;
  // The listener is bound to a local object, so it is removed at the end of the test while that
  // object still exists.
  auto listener = Listener::Bind<&AnsweringProvider::On>(&provider);
  Vantro::Keldra::Common::EventBus::EventBus<RewardedRequestedEvent>::AddListener(listener);

  // The offers are hidden until their turn, and a search of active objects alone would miss them.
  auto offers = engine::FindObjectsByType<RewardedPopUp>(engine::FindInactive::Include);
  ASSERT_EQ(offers.size(), 2u);
  Frames(60 * 5 + 2);
  ASSERT_TRUE(offers[0]->gameObject()->activeSelf()) << "the first offer after the interval";
  EXPECT_FALSE(offers[1]->gameObject()->activeSelf());
  Frames(1);
  ASSERT_TRUE(offers[0]->rewardedAcceptButton->Click());
  EXPECT_EQ(provider.requests, 1);
  EXPECT_FALSE(offers[0]->gameObject()->activeSelf());
  // The flag is set during the click itself. The speed is checked two frames later, since the
  // tracks apply it while they update.
  for (Bowel* t : tracks) EXPECT_TRUE(t->autoFastDigestionAccepted);
  Frames(2);
  for (Bowel* t : tracks) EXPECT_FLOAT_EQ(t->bowelFoodSpeed, t->fastBowelFoodSpeed);

  Frames(60 * 5);
  EXPECT_TRUE(offers[1]->gameObject()->activeSelf()) << "then the second";
  Vantro::Keldra::Common::EventBus::EventBus<RewardedRequestedEvent>::RemoveListener(listener);
}

// The end panels' commands replace the level but keep the screen: the screen and the flow must come
// back as a new scene would bring them, or the new level is played behind the end panel with the
// score panel (and with it the score manager) switched off, earning nothing.
TEST_F(FullGameTest, ALevelReplacedBehindTheEndPanelsStartsAgainInTapToPlay) {
  LevelOnlyLoader loader;
  UseLoader(loader);
  // Moves the loader from -1 to level 0, so the later reload has a current level to repeat.
  loader.LoadFirstLevel();
  auto* screen = engine::FindFirstObjectByType<UiManager>();
  auto* flow = engine::FindFirstObjectByType<Vantro::Game::StateMachine>();
  Frames(1);
  // Whether the hand shows at the opening is remembered, not assumed; the replaced level must show
  // the same.
  const bool handAtOpening = screen->tutorialHand->activeSelf();
  Press();
  ASSERT_TRUE(screen->gameplayPanel->activeSelf());

  // Losing is announced by event without moving the flow, which is why the next transition below
  // still leads from gameplay to win.
  EventBus<Vantro::Game::LoseStateEvent>::Emit(nullptr, {});
  Frames(60 * 2);
  ASSERT_TRUE(screen->failPanel->activeSelf());
  ASSERT_FALSE(screen->scorePanel->activeSelf());
  flow->TransitionToNextState();  // gameplay -> win: its panel is still on its way
  // Only 30 frames, well short of the 120 given to a panel elsewhere in this test, so the win
  // panel is still pending when the level is replaced.
  Frames(30);

  screen->SceneReload();
  // Checked without a frame in between: the loader works synchronously, so the flow has to be back
  // in its first state when SceneReload returns.
  EXPECT_TRUE(dynamic_cast<Vantro::Game::TapToPlayState*>(flow->CurrentState())) << "the flow starts again";
  // Long enough for the win panel to have appeared if its delay had not been cancelled; a shorter
  // wait would prove nothing.
  Frames(60 * 2);
  EXPECT_FALSE(screen->failPanel->activeSelf());
  EXPECT_FALSE(screen->winPanel->activeSelf()) << "the pending win panel belongs to the level left";
  EXPECT_TRUE(screen->scorePanel->activeSelf());
  EXPECT_TRUE(screen->tutorialPanel->activeSelf());
  EXPECT_FALSE(screen->gameplayPanel->activeSelf());
  EXPECT_EQ(screen->tutorialHand->activeSelf(), handAtOpening);
  const int balance = Balance();
  // A balance that grows shows the score manager is working again, which it could not do with the
  // score panel switched off.
  Frames(60 * 5);
  EXPECT_GT(Balance(), balance) << "the new level's payouts are counted";
  EXPECT_EQ(PlayerPrefs::GetInt("Money"), Balance());

  // Created after the reload, so the start of the first level is not counted and the new one must
  // give exactly one event.
  EventRecorder<LevelStartEvent> starts;
  Press();
  EXPECT_EQ(starts.Count(), 1u) << "the first touch starts the new level";
  EXPECT_TRUE(screen->gameplayPanel->activeSelf());

  // The next level from the win panel, the same way.
  flow->TransitionToNextState();
  Frames(60 * 2);
  ASSERT_TRUE(screen->winPanel->activeSelf());
  // Leaves through the loader's next level, not a reload, and must restore the same panels and the
  // same first state.
  screen->NextSceneLoad();
  Frames(1);
  EXPECT_FALSE(screen->winPanel->activeSelf());
  EXPECT_TRUE(screen->scorePanel->activeSelf());
  EXPECT_TRUE(dynamic_cast<Vantro::Game::TapToPlayState*>(flow->CurrentState()));
}

}  // namespace
}  // namespace game_test
