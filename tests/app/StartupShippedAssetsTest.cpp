// The shipped assets, started as the executable starts them: registration, the bootstrap of the
// shipped module registry, the splash scene's four stages, the game scene and its first level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/RealClock.h"
#include "engine/time/Time.h"
#include "framework/configuration/StartupConfigurator.h"
#include "framework/event_bus/EventBus.h"
#include "framework/event_bus/EventBusConfigModule.h"
#include "framework/events/SplashScreenEvents.h"
#include "framework/splash/SplashScreenConfigModule.h"
#include "game/digestion/Bowel.h"
#include "game/screen/GameConfig.h"
#include "levels/databases/PrefabLevelDatabase.h"
#include "levels/loaders/PrefabLevelLoader.h"
#include "levels/progression/LevelServiceLocator.h"
#include "levels/progression/ProgressionManager.h"
#include "sdk/Services.h"
#include "sdk/ads/ScriptedAdMediation.h"
#include "sdk/attribution/AttributionSimulation.h"
#include "sdk/services/DependencyCheckSimulation.h"
#include "sdk/services/ScriptedRemoteConfig.h"
#include "sdk/social/SocialSimulation.h"
#include "tests/support/EngineFixture.h"

namespace shipped_startup_test {

namespace Common = Vantro::Keldra::Common;
using Common::EventBus::EventBus;
using Common::EventBus::EventListener;
using Common::LevelManagement::LevelServiceLocator;
using Common::LevelManagement::ProgressionManager;
using Common::LevelManagement::Databases::PrefabLevelDatabase;
using Common::LevelManagement::Loaders::PrefabLevelLoader;
using Common::SplashScreen::SplashScreenLifetimeStage;
using Common::SplashScreen::Events::SplashScreenLifetimeEvent;
using engine::LogSeverity;

constexpr float kDt = 1.0f / 64;  // exact in binary, so the clock sums exactly

// One splash event as OnStage heard it, with the manual clock's reading at that moment.
struct Stage {
  SplashScreenLifetimeStage stage;
  double time;
};

// Works on a prefab as it lies in the database, without loading the level. Callers depend on the
// order of the result: the chain test takes tracks[k - 1] as the one that feeds tracks[k].
std::vector<Bowel*> TracksOf(const engine::GameObject* level) {
  std::vector<Bowel*> tracks;
  level->GetComponentsInChildren(tracks, true);
  return tracks;
}

// Starts the real bootstrap on a clock that moves only when Tick() is called, so splash timings
// come out the same on any machine. SetUp() stops short of engine->Start(): each test calls that
// itself, then runs as many frames as it needs.
class StartupShippedAssetsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The start-up singletons are static and outlive a test, so they are cleared before as well as
    // after: whatever ran earlier in the same process must not count as already registered.
    Forget();
    engine::EngineOptions options;
    options.assetsDir = DIGEST_ASSETS_DIR;
    // Real time is not derived from the frames here, because the manual clock installed below
    // supplies it.
    options.realTimeFromFrames = false;
    MakeEngine(std::move(options));
    digest::app::RegisterAllTypes();
    digest::app::InstallStartupHooks();
    // The shipped scenes reach the outside SDKs; scripted ones that never report stand in.
    sdk::Services::SetAdMediation(std::make_shared<sdk::ScriptedAdMediation>());
    sdk::Services::SetRemoteConfig(std::make_shared<sdk::ScriptedRemoteConfig>());
    sdk::Services::SetDependencies(std::make_shared<sdk::ScriptedDependencyCheck>());
    sdk::Services::SetSocial(std::make_shared<sdk::ScriptedSocial>());
    sdk::Services::SetAttribution(std::make_shared<sdk::ScriptedAttribution>());
    clock = std::make_shared<engine::ManualRealClock>(0.0);
    engine::Time::SetRealClock(clock);
  }
  void TearDown() override {
    // The base class tears down first, while the services and singletons are still there for
    // anything that reaches them on the way out.
    testsupport::EngineTest::TearDown();
    sdk::Services::Reset();
    Forget();
  }

  // The clock moves before the step, so code run in a frame already reads the time at that frame's
  // end. Both get the same amount, which keeps real time and game time together.
  void Tick() {
    clock->Advance(kDt);
    engine->Step(kDt);
  }

  // Call this after Start() and before the first Tick(). The listener is bound to this fixture,
  // and Forget() drops it at the end of the test.
  void Listen() {
    EventBus<SplashScreenLifetimeEvent>::AddListener(
        EventListener<SplashScreenLifetimeEvent>::Bind<&StartupShippedAssetsTest::OnStage>(this));
  }

  // Runs frames until the splash scene has handed over to the game scene.
  void RunToTheGameScene() {
    // At most 256 frames, 4 s, for a splash that takes about 3 s. Running out is silent, so the
    // first test asserts the active scene straight afterwards.
    for (int i = 0; i < 4 * 64 && engine::SceneManager::GetActiveScene().path() != "Scenes/Game.json"; ++i)
      Tick();
  }

  void OnStage(engine::Object*, SplashScreenLifetimeEvent e) {
    stages.push_back({e.LifetimeStage(), clock->Now()});
  }

  // Every warning and error, for failure messages.
  [[nodiscard]] std::string Complaints() {
    std::string out;
    for (const engine::LogEntry& e : log->Entries())
      if (e.severity != LogSeverity::Info)
        out += std::string(engine::SeverityName(e.severity)) + ": " + e.text + "\n";
    return out;
  }
  // Narrower than Complaints(): a warning shows up in failure messages but does not fail a test.
  [[nodiscard]] bool AnyError() {
    for (const engine::LogEntry& e : log->Entries())
      if (e.severity == LogSeverity::Error) return true;
    return false;
  }

  // A singleton newly added to start-up needs its reset here too, or its state carries over into
  // the next test.
  static void Forget() {
    Common::EventBus::EventBusConfigModule::ResetInstanceForTests();
    Common::Configuration::StartupConfigurator::ResetInstanceForTests();
    Common::SplashScreen::SplashScreenConfigModule::ResetInstanceForTests();
    LevelServiceLocator::ResetInstanceForTests();
    ProgressionManager::ResetInstanceForTests();
    PrefabLevelDatabase::ResetInstanceForTests();
    PrefabLevelLoader::ResetInstanceForTests();
    Vantro::Game::Core::GameConfig::ResetInstanceForTests();
    // The listener list is static and holds bindings to the fixture object, which is gone once its
    // test is over.
    EventBus<SplashScreenLifetimeEvent>::Listeners.clear();
  }

  std::shared_ptr<engine::ManualRealClock> clock;
  std::vector<Stage> stages;
};

TEST_F(StartupShippedAssetsTest, StartsThroughTheSplashIntoTheFirstLevel) {
  engine->Start();  // the bootstrap, then the splash scene
  EXPECT_TRUE(log->Contains(LogSeverity::Info, "StartupConfigurator: using platform preset for LinuxPlayer"));
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  EXPECT_NO_THROW((void)Vantro::Game::Core::GameConfig::Instance());
  EXPECT_TRUE(log->Contains("LevelServiceLocator: Registering level loader (PrefabLevelLoader)"));
  EXPECT_TRUE(log->Contains("LevelServiceLocator: Registering level database (PrefabLevelDatabase)"));
  EXPECT_TRUE(log->Contains("LevelServiceLocator: Registering progression manager (ProgressionManager)"));
  ASSERT_EQ(engine::SceneManager::GetActiveScene().path(), "Scenes/Splash.json");
  Listen();

  RunToTheGameScene();
  ASSERT_EQ(engine::SceneManager::GetActiveScene().path(), "Scenes/Game.json") << Complaints();
  ASSERT_EQ(stages.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(stages[i].stage, static_cast<SplashScreenLifetimeStage>(i));
  const double start = stages[0].time;
  // Equality is exact on purpose: 0.5 s is 32 frames of 1/64 s, and neither the sum nor the
  // difference is rounded.
  EXPECT_EQ(stages[1].time - start, 0.5);
  // The later stages get up to two frames of slack, 0.03125 s. The third must come after 2.5 s and
  // by 2.53125 s, the fourth from 3.0 s to 3.03125 s.
  EXPECT_GT(stages[2].time - start, 2.5);
  EXPECT_LE(stages[2].time - start, 2.5 + 2 * kDt);
  EXPECT_GE(stages[3].time - start, 3.0);
  EXPECT_LE(stages[3].time - start, 3.0 + 2 * kDt);
  EXPECT_TRUE(
      log->Contains(LogSeverity::Info,
                    "SplashScreenController: SceneLoadBehaviour is SceneWithBuildIndexOne. Will load scene "
                    "at Scenes/Game.json."));

  // The game scene's first frame starts LoadFirstLevelOnInit.
  Tick();
  EXPECT_TRUE(log->Contains(LogSeverity::Info, "PrefabLevelLoader: Loading Level1")) << Complaints();
  std::vector<Bowel*> tracks = engine::FindObjectsByType<Bowel>();
  ASSERT_EQ(tracks.size(), 1u);
  bool hasCanvas = false;
  for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    hasCanvas = hasCanvas || go->Name() == "GameCanvas";
  EXPECT_TRUE(hasCanvas);

  // Playable: food arrives every 1.5 s and reaches the first checkpoint (0.2) at 0.08 per second.
  for (int i = 0; i < 5 * 64; ++i) Tick();
  EXPECT_FALSE(tracks[0]->foods.empty());
  // Five seconds are enough for this: food that arrives at 1.5 s needs 0.2 / 0.08 = 2.5 s to reach
  // the checkpoint, so it is there at about 4 s.
  EXPECT_TRUE(log->Contains("I have to spawn")) << Complaints();
  EXPECT_FALSE(AnyError()) << Complaints();
}

// No frame is run: the bootstrap alone fills the database, and the prefabs are inspected in place.
// The database may hold further levels, but the first three are fixed at one, two and three
// tracks.
TEST_F(StartupShippedAssetsTest, LevelsHoldOneTwoAndThreeChainedTracks) {
  engine->Start();
  const auto& levels = PrefabLevelDatabase::Instance().Levels();
  ASSERT_GE(levels.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(levels[i].Name());
    ASSERT_NE(levels[i].Prefab(), nullptr);
    std::vector<Bowel*> tracks = TracksOf(levels[i].Prefab());
    ASSERT_EQ(tracks.size(), i + 1);
    // Only the head of the chain makes food. Each later track names the one before it and must not
    // generate any, or it would have food without the chain working.
    EXPECT_TRUE(tracks[0]->generateFood);
    EXPECT_FALSE(tracks[0]->bowelBefore);
    for (size_t k = 1; k < tracks.size(); ++k) {
      EXPECT_EQ(tracks[k]->bowelBefore.Get(), tracks[k - 1]);
      EXPECT_FALSE(tracks[k]->generateFood);
    }
  }
  EXPECT_FALSE(AnyError()) << Complaints();
}

TEST_F(StartupShippedAssetsTest, FoodFlowsThroughAllThreeTracksOfTheThirdLevel) {
  engine->Start();
  RunToTheGameScene();
  Tick();  // the first level
  // Indices start at 0, so 2 is the third level. The tick before this let the game scene load its
  // first level, so this call replaces a running level.
  LevelServiceLocator::Instance().RequireActiveLoader().LoadLevelWithIndex(2);
  Tick();
  std::vector<Bowel*> tracks = engine::FindObjectsByType<Bowel>();
  // Exactly three also shows that the first level's track is gone; had it stayed, there would be
  // four.
  ASSERT_EQ(tracks.size(), 3u);
  bool lastTrackFed = false;
  // Up to 30 s of game time, 1920 frames, for food to pass through two whole tracks; the loop ends
  // as soon as the third holds some.
  for (int i = 0; i < 30 * 64 && !lastTrackFed; ++i) {
    Tick();
    lastTrackFed = !tracks[2]->foods.empty();
  }
  EXPECT_TRUE(lastTrackFed);
  EXPECT_FALSE(AnyError()) << Complaints();
}

}  // namespace shipped_startup_test
