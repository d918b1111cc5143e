/*
 * Drives the game screen through bus events and button clicks, and checks what comes out: panels
 * shown or hidden, events sent, and commands to the level loader. MakeScreen wires a UiManager by
 * hand from bare panels, while StartWithLevelLocator followed by LoadScreenScene reads a stored
 * scene with its own wiring. The probes on the hand-made panels write to one shared list, so a
 * test sees the order of changes and not just the final state. The end panels come up after a
 * delay, so those tests step time in known amounts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ads/AdProviders.h"
#include "framework/events/AdEvents.h"
#include "framework/events/LevelEvents.h"
#include "framework/modules/Bootstrapper.h"
#include "framework/modules/ModuleRegistry.h"
#include "game/GameTypes.h"
#include "game/events/GameFlowEvents.h"
#include "game/rewarded/BonusBarUI.h"
#include "game/rewarded/RewardedManager.h"
#include "game/rewarded/RewardedPopUp.h"
#include "game/screen/GameConfig.h"
#include "game/screen/UiManager.h"
#include "levels/interfaces/ILevelLoader.h"
#include "levels/progression/LevelServiceLocator.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game_test::EventBus;
using game_test::EventRecorder;
using Vantro::Game::LoseStateEvent;
using Vantro::Game::UiManager;
using Vantro::Game::WinStateEvent;
using Vantro::Game::Core::GameConfig;
using Vantro::Keldra::Common::LevelStartEvent;
using Vantro::Keldra::Common::RewardedRequestedEvent;
using Vantro::Keldra::Common::LevelManagement::LevelServiceLocator;
using Vantro::Keldra::Common::LevelManagement::Loaders::ILevelLoader;
namespace Loaders = Vantro::Keldra::Common::LevelManagement::Loaders;

// Writes "<object> shown" / "<object> hidden" to a shared list as its object is shown and hidden.
class VisibilityProbe : public engine::MonoBehaviour {
 public:
  // Not owned. Panel sets it after AddComponent has returned, so a notification that comes earlier
  // finds null and is dropped by Note.
  std::vector<std::string>* changes = nullptr;
  void OnEnable() override { Note("shown"); }
  void OnDisable() override { Note("hidden"); }

 private:
  void Note(const char* what) {
    if (changes) changes->push_back(gameObject()->Name() + " " + what);
  }
};

// Counts the two commands the end panels send.
class CountingLoader final : public ILevelLoader {
 public:
  // Raised only by LoadNextLevel, as reloads is by ReloadCurrentLevel. The other loads do nothing,
  // so a button wired to the wrong command leaves its counter at 0.
  int next = 0;
  int reloads = 0;
  // This and the queries below give fixed answers; they are here because the interface requires
  // them, and no check in these tests reads them.
  [[nodiscard]] Loaders::LevelLoadMethodAfterCompletion LevelLoadMethodAfterCompletion() const override {
    return {};
  }
  [[nodiscard]] Loaders::VirtualLevelIndexPersistence VirtualLevelIndexPersistence() const override {
    return {};
  }
  [[nodiscard]] bool IsLoading() const override { return false; }
  [[nodiscard]] bool IsInRandomLevelMode() const override { return false; }
  [[nodiscard]] int VirtualCurrentLevelIndex() const override { return 0; }
  [[nodiscard]] int CurrentLevelIndex() const override { return 0; }
  [[nodiscard]] bool HasFirstLevelOfTheSessionLoaded() const override { return true; }
  void SmartLoad() override {}
  void LoadFirstLevel() override {}
  void ReloadCurrentLevel() override { ++reloads; }
  void LoadNextLevel() override { ++next; }
  void LoadLevelWithIndex(int, std::optional<bool>) override {}
};

class GameScreenTest : public game_test::GameTest {
 protected:
  // Adds the game's types to those of the base fixture, so that the stored scene and the
  // GameConfig asset can be read.
  void RegisterTypes() override {
    GameTest::RegisterTypes();
    Vantro::Game::RegisterGameTypes();
  }

  void TearDown() override {
    GameTest::TearDown();
    // The locator and the configuration are reached through static instances, which would
    // otherwise carry over into the next test. The test that expects no locator at all relies on
    // this reset.
    LevelServiceLocator::ResetInstanceForTests();
    GameConfig::ResetInstanceForTests();
  }

  // The game screen with its configured panels: the tutorial and score panels shown, the rest
  // hidden. Every panel reports its changes to `changes`, which starts empty.
  void MakeScreen(bool withHand = true) {
    tutorialPanel = Panel("TutorialPanel", true);
    winPanel = Panel("WinPanel", false);
    failPanel = Panel("FailPanel", false);
    gameplayPanel = Panel("GameplayPanel", false);
    scorePanel = Panel("ScorePanel", true);
    if (withHand) hand = Panel("TutorialHand", false);
    background = engine::GameObject::Create("Background")->AddComponent<engine::Button>();
    ui = engine::GameObject::Create("Screen")->AddComponent<UiManager>();
    ui->tutorialPanel = tutorialPanel;
    ui->winPanel = winPanel;
    ui->failPanel = failPanel;
    ui->gameplayPanel = gameplayPanel;
    ui->scorePanel = scorePanel;
    ui->backgroundTapButton = background;
    // Null when withHand is false, which is how a screen without a tutorial hand is set up.
    ui->tutorialHand = hand;
    Frames(1);  // started
    // Building the panels has already produced entries, such as "WinPanel hidden" from Panel. Left
    // in, they would stand at the front of each expected list.
    changes.clear();
  }

  engine::GameObject* Panel(const std::string& name, bool shown) {
    engine::GameObject* panel = engine::GameObject::Create(name);
    panel->AddComponent<VisibilityProbe>()->changes = &changes;
    // Set after the probe is attached, so hiding a new panel is itself recorded.
    panel->SetActive(shown);
    return panel;
  }

  // A new engine over tests/fixtures/game_screen whose start-up registers the level locator (with
  // `loader` as its active loader, when given) and the stored GameConfig. The bus configuration
  // stays registered from SetUp.
  void StartWithLevelLocator(ILevelLoader* loader) {
    engine::EngineOptions options;
    options.assetsDir = Fixture("game_screen");
    options.buildScenes = {"Scenes/Screen.json"};
    // Replaces the engine of the fixture. Objects made under the old one must not be used
    // afterwards, so a test that had a screen has to build it again.
    MakeEngine(std::move(options));
    // Resources takes ownership of the locator and hands back a plain pointer, which the registry
    // entry and the loader call below use.
    auto* locator = static_cast<LevelServiceLocator*>(
        engine::Resources::AddInMemory("LevelServiceLocator", std::make_unique<LevelServiceLocator>()));
    auto registry = std::make_unique<Vantro::Keldra::Common::ModuleManagement::ModuleRegistry>();
    registry->modules.emplace_back(locator);
    // Loaded by name from the assets directory given to the new engine, so this has to come after
    // MakeEngine.
    registry->modules.emplace_back(engine::Resources::Load<GameConfig>("GameConfig"));
    engine::Resources::AddInMemory("ModuleRegistry", std::move(registry));
    // Runs once the registry is filled and stored under its name, since start-up registers the
    // modules it finds there.
    Vantro::Keldra::Common::ModuleManagement::Bootstrapper::StartupHook();
    // The loader stays with the caller. Leaving it null gives the case of a locator without an
    // active loader.
    if (loader) locator->SetActiveLoader(loader);
  }

  void LoadScreenScene() {
    // Index 0 is the single entry of buildScenes set in StartWithLevelLocator, which must have
    // been called first.
    engine::SceneManager::LoadScene(0);
    Frames(1);  // the load completes at the end of the frame
    Frames(1);  // started
  }

  // Finds a component by the name of its object and takes the first match. Inactive objects are
  // included because the end panels and the offers start hidden. If nothing matches, the test is
  // marked as failed and the result is null.
  template <typename T>
  static T* Named(const std::string& name) {
    for (T* found : engine::FindObjectsByType<T>(engine::FindInactive::Include))
      if (found->gameObject()->Name() == name) return found;
    ADD_FAILURE() << "no " << name;
    return nullptr;
  }

  UiManager* ui = nullptr;
  engine::GameObject* tutorialPanel = nullptr;
  engine::GameObject* winPanel = nullptr;
  engine::GameObject* failPanel = nullptr;
  engine::GameObject* gameplayPanel = nullptr;
  engine::GameObject* scorePanel = nullptr;
  engine::GameObject* hand = nullptr;
  engine::Button* background = nullptr;
  std::vector<std::string> changes;
};

using Changes = std::vector<std::string>;

TEST_F(GameScreenTest, TheLevelStartHidesTheTutorialPanelAndShowsTheHandAndTheGameplayPanel) {
  MakeScreen();
  EventBus<LevelStartEvent>::Emit(nullptr, LevelStartEvent(4, 9));
  // No frame runs after the event, so the three changes are made within Emit, in this order. The
  // level numbers passed in play no part in the result.
  EXPECT_EQ(changes, (Changes{"TutorialPanel hidden", "TutorialHand shown", "GameplayPanel shown"}));
}

TEST_F(GameScreenTest, EveryBackgroundTapBoostsEveryTrackAndTheFirstHidesTheHand) {
  game_test::Track first = MakeTrack("First");
  game_test::Track second = MakeTrack("Second");
  EventRecorder<DigestionSpeedUpEvent> boosts;
  MakeScreen();
  // Shown directly, because this test sends no level start, which is what normally brings the hand
  // up.
  hand->SetActive(true);

  ASSERT_TRUE(background->Click());
  ASSERT_EQ(boosts.Count(), 1u);
  // The sender is the screen's controller, not the button that was clicked.
  EXPECT_EQ(boosts.senders[0], ui);
  EXPECT_TRUE(first.bowel->isDigestionSpeedUp);
  EXPECT_TRUE(second.bowel->isDigestionSpeedUp);
  EXPECT_FALSE(hand->activeSelf());

  Frames(3, 1.0f);  // both boosts are over
  // Confirms that the first boost has run out; otherwise the flag checked after the second tap
  // could be left over from the first.
  ASSERT_FALSE(first.bowel->isDigestionSpeedUp);
  background->Click();
  EXPECT_EQ(boosts.Count(), 2u);
  EXPECT_TRUE(first.bowel->isDigestionSpeedUp);
  EXPECT_FALSE(hand->activeSelf());
}

TEST_F(GameScreenTest, WithoutATutorialHandATapStillBoosts) {
  game_test::Track track = MakeTrack("Track");
  // The hand pointer is null here, so the tap handler has to skip hiding it and still send the
  // boost.
  MakeScreen(/*withHand=*/false);
  ASSERT_TRUE(background->Click());
  EXPECT_TRUE(track.bowel->isDigestionSpeedUp);
}

TEST_F(GameScreenTest, AWinBringsItsPanelUpOneAndAHalfSecondsLaterInPlaceOfTheScorePanel) {
  MakeScreen();
  EventBus<WinStateEvent>::Emit(nullptr, WinStateEvent{});
  // Five steps make 1.25 s, just short of the delay; the sixth reaches 1.5 s. Steps of 0.25 are
  // exact in binary, so the sum meets the limit without rounding error.
  Frames(5, 0.25f);
  EXPECT_TRUE(changes.empty()) << "the score panel stays during the delay";
  EXPECT_TRUE(scorePanel->activeSelf());
  Frames(1, 0.25f);
  EXPECT_EQ(changes, (Changes{"ScorePanel hidden", "WinPanel shown"}));
}

TEST_F(GameScreenTest, ALossShowsTheFailPanelOneAndAHalfSecondsLaterThenHidesTheScorePanel) {
  MakeScreen();
  EventBus<LoseStateEvent>::Emit(nullptr, LoseStateEvent{});
  Frames(5, 0.25f);
  EXPECT_TRUE(changes.empty());
  Frames(1, 0.25f);
  // The order is the reverse of a win, where the score panel goes first. The list would show it if
  // the two handlers were made alike.
  EXPECT_EQ(changes, (Changes{"FailPanel shown", "ScorePanel hidden"}));
}

TEST_F(GameScreenTest, EachEndEventShowsItsPanelOnItsOwnDelay) {
  MakeScreen();
  EventBus<WinStateEvent>::Emit(nullptr, WinStateEvent{});
  // The win is sent at 0 s and the loss at 1 s, so their panels are due at 1.5 s and 2.5 s. The
  // two steps after the loss reach the first, and the four after that the second.
  Frames(4, 0.25f);
  EventBus<LoseStateEvent>::Emit(nullptr, LoseStateEvent{});
  Frames(2, 0.25f);
  EXPECT_EQ(changes, (Changes{"ScorePanel hidden", "WinPanel shown"}));
  Frames(4, 0.25f);
  // The loss adds no second "ScorePanel hidden": that panel is already inactive, so hiding it
  // again gives its probe nothing to report.
  EXPECT_EQ(changes, (Changes{"ScorePanel hidden", "WinPanel shown", "FailPanel shown"}));
}

TEST_F(GameScreenTest, ADisabledControllerNoLongerListens) {
  // Counted before the screen exists and compared as differences, so other listeners already on
  // the bus do not matter.
  const size_t before[] = {EventBus<LevelStartEvent>::Listeners.size(),
                           EventBus<WinStateEvent>::Listeners.size(),
                           EventBus<LoseStateEvent>::Listeners.size()};
  MakeScreen();
  EXPECT_EQ(EventBus<LevelStartEvent>::Listeners.size(), before[0] + 1);
  ui->SetEnabled(false);
  EXPECT_EQ(EventBus<LevelStartEvent>::Listeners.size(), before[0]);
  EXPECT_EQ(EventBus<WinStateEvent>::Listeners.size(), before[1]);
  EXPECT_EQ(EventBus<LoseStateEvent>::Listeners.size(), before[2]);
  EventBus<LevelStartEvent>::Emit(nullptr, LevelStartEvent(0, 0));
  EventBus<WinStateEvent>::Emit(nullptr, WinStateEvent{});
  // Three seconds are well past the 1.5 s delay, so a win that was still heard would have shown
  // its panel by now.
  Frames(3, 1.0f);
  EXPECT_TRUE(changes.empty());
}

TEST_F(GameScreenTest, LevelCommandsWithoutAnActiveLoaderAreReportedAndIgnored) {
  MakeScreen();
  // The registry from SetUp holds no locator, so the command has to stop at the lookup, before it
  // could ask for a loader.
  ui->NextSceneLoad();  // no level locator registered at all
  EXPECT_TRUE(
      log->Contains(engine::LogSeverity::Error, "UiManager: NextSceneLoad needs an active level loader"));

  StartWithLevelLocator(nullptr);  // a locator, but no loader registered with it
  MakeScreen();
  // Uses the other command on purpose of a distinct message: the error text names SceneReload, so
  // the one logged for NextSceneLoad cannot satisfy this check.
  ui->SceneReload();
  EXPECT_TRUE(
      log->Contains(engine::LogSeverity::Error, "UiManager: SceneReload needs an active level loader"));
}

TEST_F(GameScreenTest, TheEndPanelsButtonsLoadTheNextLevelOrReloadThroughTheActiveLoader) {
  CountingLoader loader;
  StartWithLevelLocator(&loader);
  LoadScreenScene();
  EventBus<WinStateEvent>::Emit(nullptr, WinStateEvent{});
  EventBus<LoseStateEvent>::Emit(nullptr, LoseStateEvent{});
  // Two seconds cover the delay of both ends, so the win and fail panels are up together and the
  // buttons of both can be pressed in one run.
  Frames(2, 1.0f);
  ASSERT_TRUE(Named<engine::Button>("NextButton")->Click());
  ASSERT_TRUE(Named<engine::Button>("RetryButton")->Click());
  // One each: neither button triggers the other's command, and a single click does not load twice.
  EXPECT_EQ(loader.next, 1);
  EXPECT_EQ(loader.reloads, 1);
}

TEST_F(GameScreenTest, AStoredScreenWiresItsPanelsOffersAndBonusBar) {
  CountingLoader loader;
  StartWithLevelLocator(&loader);
  LoadScreenScene();
  // Reached through the instance the controller itself registers, not by searching the scene, so
  // this also shows that the stored screen took that place.
  auto* screen = UiManager::Instance().Get();
  ASSERT_NE(screen, nullptr);
  // These references are not set by the test, so they can only come from the stored scene.
  ASSERT_TRUE(screen->ScoreCounter());
  EXPECT_EQ(screen->ScoreCounter()->gameObject()->Name(), "ScoreCounter");
  ASSERT_TRUE(screen->moneyIcon);

  EventRecorder<DigestionSpeedUpEvent> boosts;
  EventBus<LevelStartEvent>::Emit(nullptr, LevelStartEvent(0, 0));
  EXPECT_FALSE(screen->TutorialPanel()->activeSelf());
  EXPECT_TRUE(screen->tutorialHand->activeSelf());
  ASSERT_TRUE(Named<engine::Button>("Background")->Click());
  EXPECT_EQ(boosts.Count(), 1u);
  EXPECT_FALSE(screen->tutorialHand->activeSelf());

  // The first stored offer comes after the stored 30 s; its reward is bound to the manager.
  EventRecorder<RewardedRequestedEvent> requests;
  EventRecorder<AutoFastDigestionEvent> rewards;
  // Thirty steps of one second reach the first offer's stored delay.
  Frames(30, 1.0f);
  RewardedPopUp* offer = Named<RewardedPopUp>("OfferA");
  ASSERT_TRUE(offer->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(offer->PopUpClosingTime, 8);
  // One second stays inside the stored closing time of 8, so the offer is still open for the
  // click.
  Frames(1, 1.0f);  // started: it listens to its button from its first start on
  ASSERT_TRUE(offer->rewardedAcceptButton->Click());
  ASSERT_EQ(requests.Count(), 1u);
  // Plays the part of the ad provider: calling the callback carried by the request counts as an ad
  // watched to the end, and the reward follows within the call.
  requests.events[0].onRewardedWatched();
  ASSERT_EQ(rewards.Count(), 1u);
  // The reward comes from the manager rather than from the offer, which shows that the stored
  // binding between them was resolved.
  EXPECT_EQ(rewards.senders[0], Named<RewardedManager>("Rewarded"));

  // The bar's stored delay leads to the watch step by name; the recorder plays the ad provider.
  Vantro::Keldra::Common::AdManagement::AdProviders::Add(engine::GameObject::Create("AdProvider"));
  ASSERT_TRUE(Named<engine::Button>("BonusBar")->Click());
  EXPECT_EQ(Named<engine::Text>("Label")->text(), "x3");
  // The click settles the label at once, but the ad is requested only after the stored delay,
  // which this half-second step covers. The total of 2 is the offer's request plus the bar's.
  Frames(1, 0.5f);
  EXPECT_EQ(requests.Count(), 2u);
}

TEST_F(GameScreenTest, TheGameConfigIsRegisteredFromItsStoredAsset) {
  StartWithLevelLocator(nullptr);
  GameConfig* stored = engine::Resources::Load<GameConfig>("GameConfig");
  ASSERT_NE(stored, nullptr);
  // Compared by address: the registered instance must be the very object Resources hands out under
  // this name, not a copy with equal values.
  EXPECT_EQ(&GameConfig::Instance(), stored);
}

}  // namespace
