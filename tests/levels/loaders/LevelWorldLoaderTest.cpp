/*
 * Runs the prefab and scene level loaders through real loads and checks the outcome in the runtime
 * objects, the list of open scenes, the recorded events and the log text. A typical test chooses
 * its levels, bootstraps the modules, asks the loader for a level and then steps frames, because
 * scene changes and destruction are not expected to be finished when the load call returns. The
 * log and the events come from the shared base fixture, so a test clears the log first when
 * earlier lines could blur an expectation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/KeldraCommonException.h"
#include "tests/levels/LevelTestSupport.h"

namespace {

using namespace level_test;
using Common::Core::KeldraCommonException;
using engine::LogSeverity;

class LevelWorldLoaderTest : public LevelTest {
 protected:
  // Forest gets index 0 and Desert index 1, which is why LoadFirstLevel leads to Forest and
  // LoadNextLevel to Desert in the tests below. loaderFields is JSON for the loader's own
  // settings; the tests use it to pick the scene load mode.
  SceneLevelLoader& StartSceneLevels(std::string_view loaderFields) {
    auto& database = MakeModule<SceneLevelDatabase>();
    database.SetLevels({SceneLevel("Scenes/Forest.json", N), SceneLevel("Scenes/Desert.json", N)});
    auto& loader = MakeModule<SceneLevelLoader>(loaderFields);
    Bootstrap({&MakeModule<ProgressionManager>(), &database, &loader});
    return loader;
  }

  // Names come back in the scene manager's order, so comparing the whole vector checks the order
  // and the number of open scenes as well as their names.
  static std::vector<std::string> OpenScenes() {
    std::vector<std::string> names;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
      names.push_back(engine::SceneManager::GetSceneAt(i).name());
    return names;
  }
};

TEST_F(LevelWorldLoaderTest, PrefabLevelReplacesThePreviousInstanceAtTheOrigin) {
  auto& loader = StartPrefabLevels({N, N});
  // Drops the start-up lines so that the checks below see only this load.
  log->Clear();
  loader.LoadFirstLevel();

  EXPECT_TRUE(log->Contains(LogSeverity::Info, "PrefabLevelLoader: Loading LevelA"));
  // The clean-up step is logged even on a first load, when there is no earlier level and so no
  // unload line.
  EXPECT_TRUE(log->Contains(LogSeverity::Info, "PrefabLevelLoader: Cleaning up"));
  EXPECT_FALSE(log->Contains("PrefabLevelLoader: Unloading"));
  // This reference does not keep the instance alive: it turns false further down, once the next
  // level has replaced the instance.
  engine::Ref<engine::GameObject> first = loader.CurrentLevelRuntime();
  ASSERT_TRUE(first);
  EXPECT_NE(first.Get(), Template("LevelA"));
  EXPECT_EQ(first->transform()->localPosition(), engine::Vector3::Zero());
  EXPECT_EQ(first->transform()->localRotation(), engine::Quaternion::Identity());
  EXPECT_EQ(first->transform()->childCount(), 1u);  // the whole template is copied
  // The template itself sits away from the origin, so a zero position on the instance shows that
  // the loader placed it there and did not merely copy the template's transform.
  EXPECT_NE(Template("LevelA")->transform()->localPosition(), engine::Vector3::Zero());

  loader.LoadNextLevel();
  // A frame passes before the old reference is checked, which leaves time for a deferred
  // destruction.
  Frames(1);

  EXPECT_TRUE(log->Contains(LogSeverity::Info, "PrefabLevelLoader: Unloading LevelA(Clone)"));
  EXPECT_FALSE(first);
  engine::Ref<engine::GameObject> second = loader.CurrentLevelRuntime();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Name(), "LevelB(Clone)");
  EXPECT_EQ(second->transform()->localPosition(), engine::Vector3::Zero());
  EXPECT_TRUE(Template("LevelA") && Template("LevelB"));  // templates stay
}

TEST_F(LevelWorldLoaderTest, PrefabInstanceDestroyedElsewhereIsReportedNotUnloaded) {
  auto& loader = StartPrefabLevels({N, N});
  loader.LoadFirstLevel();
  // Destroying the instance behind the loader's back leaves it with a valid previous index, 0, but
  // a dead runtime object. The loader has to log an error, skip the unload and still bring up the
  // next level.
  engine::DestroyImmediate(loader.CurrentLevelRuntime().Get());
  log->Clear();
  loader.LoadNextLevel();
  EXPECT_TRUE(log->Contains(LogSeverity::Error,
                            "PrefabLevelLoader (base): Skipping unload because previousLevelIndex is 0, but "
                            "previousLevelRuntime is invalid!"));
  EXPECT_FALSE(log->Contains("PrefabLevelLoader: Unloading"));
  EXPECT_TRUE(loader.CurrentLevelRuntime());
}

TEST_F(LevelWorldLoaderTest, LevelWithoutTemplateFailsItsLoadOnly) {
  auto& database = MakeModule<PrefabLevelDatabase>();
  std::vector<PrefabLevel> levels = PrefabLevels({N});
  // Index 0 has a template and index 1 has none, so one database serves both the failing load and
  // the working one after it.
  levels.emplace_back(nullptr, N);
  database.SetLevels(std::move(levels));
  auto& loader = MakeModule<PrefabLevelLoader>();
  Bootstrap({&MakeModule<ProgressionManager>(), &database, &loader});

  try {
    loader.LoadLevelWithIndex(1);
    FAIL() << "a level without a template cannot load";
  } catch (const KeldraCommonException& e) {
    EXPECT_EQ(
        std::string(e.what()),
        "PrefabLevelLoader: Level 1 of the PrefabLevelDatabase has no prefab! Make sure every level of the "
        "database refers to a prefab.");
  }
  // A failed load must not announce completion or leave the loading flag set. Loading index 0
  // afterwards shows that the loader is still usable.
  EXPECT_TRUE(events.completed.empty());
  EXPECT_FALSE(loader.IsLoading());
  loader.LoadLevelWithIndex(0);
  EXPECT_TRUE(loader.CurrentLevelRuntime());
}

TEST_F(LevelWorldLoaderTest, SingleSceneLevelsReplaceEveryOpenScene) {
  engine::SceneManager::LoadScene("Scenes/Base.json");
  Frames(1);
  auto& loader = StartSceneLevels(R"({"LevelSceneLoadMode": 0})");
  // Opening a scene in single mode already closes the others, so the loader has nothing to unload
  // itself.
  EXPECT_FALSE(loader.NeedUnloadBeforeLoad());

  loader.LoadFirstLevel();
  Frames(1);
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Forest"}));
  EXPECT_EQ(loader.CurrentLevelRuntime().path(), "Scenes/Forest.json");
  EXPECT_TRUE(log->Contains(LogSeverity::Info, "SceneLevelLoader: Loading Scenes/Forest.json"));

  loader.LoadNextLevel();
  Frames(1);
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Desert"}));
  EXPECT_FALSE(log->Contains("SceneLevelLoader: Unloading"));
  // Both loads skip the unload for the same reason, hence a count of 2, and each of them still
  // runs its clean-up.
  EXPECT_EQ(
      log->Count("SceneLevelLoader (base): Skipping unload because the loader specified it doesn't need an "
                 "unload call."),
      2u);
  EXPECT_EQ(log->Count("SceneLevelLoader: Cleaning up"), 2u);
}

TEST_F(LevelWorldLoaderTest, AdditiveSceneLevelsSwapBesideTheBaseScene) {
  // Base is opened first as the scene that has to survive each level change below.
  engine::SceneManager::LoadScene("Scenes/Base.json");
  Frames(1);
  auto& loader = StartSceneLevels(R"({"LevelSceneLoadMode": 1})");
  EXPECT_TRUE(loader.NeedUnloadBeforeLoad());

  loader.LoadFirstLevel();
  Frames(1);
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Base", "Forest"}));
  // Before any load the previous index is -1, so the first load has nothing to unload even though
  // this mode asks for unloading.
  EXPECT_TRUE(log->Contains(LogSeverity::Info,
                            "SceneLevelLoader (base): Skipping unload because previousLevelIndex is -1."));
  engine::Scene first = loader.CurrentLevelRuntime();

  // During a reload the old and new copies share one path, so the loader must tell them apart by
  // scene handle. Looking a scene up by path could unload the wrong copy.
  loader.ReloadCurrentLevel();
  EXPECT_TRUE(log->Contains(LogSeverity::Info, "SceneLevelLoader: Unloading Scenes/Forest.json"));
  engine::Scene again = loader.CurrentLevelRuntime();
  EXPECT_NE(again, first);  // the new copy, not the one being unloaded
  // After one frame the old handle is dead and the new one loaded, leaving a single Forest beside
  // Base.
  Frames(1);
  EXPECT_FALSE(first.IsValid());
  EXPECT_TRUE(again.isLoaded());
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Base", "Forest"}));

  loader.LoadNextLevel();
  Frames(1);
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Base", "Desert"}));
}

TEST_F(LevelWorldLoaderTest, UnknownSceneLoadModeRaisesAtTheUnloadDecision) {
  // The bad value gets through start-up without an error; the exception appears only when a load
  // has to decide whether to unload.
  auto& loader = StartSceneLevels(R"({"LevelSceneLoadMode": 2})");
  try {
    loader.LoadFirstLevel();
    FAIL() << "mode 2 is neither single nor additive";
  } catch (const KeldraCommonException& e) {
    EXPECT_EQ(std::string(e.what()), "LevelSceneLoadMode is out of range with a value of 2");
  }
  EXPECT_FALSE(loader.IsLoading());
  EXPECT_TRUE(events.completed.empty());
}

TEST_F(LevelWorldLoaderTest, StartUpFromStoredData) {
  // The roots must be set before the hook runs, because the modules checked below take their
  // settings and levels from the data found there.
  engine::Resources::SetRoots({Fixture("levels/Resources"), Fixture("levels_data/Resources")});
  Common::ModuleManagement::Bootstrapper::StartupHook();
  events.Listen();

  auto& loader = SceneLevelLoader::Instance();
  EXPECT_EQ(LevelServiceLocator::Instance().ActiveLoader(), &loader);
  EXPECT_EQ(loader.LevelLoadMethodAfterCompletion(),
            Common::LevelManagement::Loaders::LevelLoadMethodAfterCompletion::Linear);
  EXPECT_EQ(loader.VirtualLevelIndexPersistence(),
            Common::LevelManagement::Loaders::VirtualLevelIndexPersistence::Volatile);
  EXPECT_EQ(loader.LevelSceneLoadMode(), engine::LoadSceneMode::Additive);
  auto& database = SceneLevelDatabase::Instance();
  ASSERT_EQ(database.LevelCount(), 2);
  EXPECT_EQ(database.Item(0).LevelType(), T);
  EXPECT_EQ(database.Item(1).Name(), "Desert");

  // Forest loads first, and the reported success makes SmartLoad move on to Desert. In additive
  // mode Desert ends up alone, since Forest is unloaded and no base scene was opened.
  loader.LoadFirstLevel();
  ProgressionManager::Instance().HandleLevelComplete(true);
  loader.SmartLoad();
  Frames(1);
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Desert"}));
  EXPECT_EQ(events.levelCompleted.size(), 1u);
}

TEST_F(LevelWorldLoaderTest, SceneComponentLoadsTheFirstLevelAtItsActionTime) {
  struct Case {
    const char* scene;
    // Number of the first frame after which the level counts as loaded: 1 for the awake scene, 2
    // for the start scene.
    int framesUntilLoaded;
  };
  for (const Case& c : {Case{"Scenes/BootOnAwake.json", 1}, Case{"Scenes/BootOnStart.json", 2}}) {
    SCOPED_TRACE(c.scene);
    auto& loader = StartPrefabLevels({N, N});
    engine::SceneManager::LoadScene(c.scene);
    for (int frame = 1; frame <= 2; ++frame) {
      Frames(1);
      // For the start scene this expects false after frame 1 (1 >= 2) and true after frame 2. The
      // awake scene has to be true after both.
      EXPECT_EQ(loader.HasFirstLevelOfTheSessionLoaded(), frame >= c.framesUntilLoaded) << "frame " << frame;
    }
    // One completion after two frames shows that the component does not load again on the second
    // frame.
    EXPECT_EQ(events.completed.size(), 1u);
    // The next case expects the session flag to begin as false, so state is reset between the
    // cases.
    Restart();
  }
}

TEST_F(LevelWorldLoaderTest, SceneComponentWithoutALoaderReportsTheMissingLoader) {
  // With no modules started there is no loader to find, and the component's action must end in a
  // logged error.
  Bootstrap({});
  engine::SceneManager::LoadScene("Scenes/BootOnStart.json");
  // Two frames are needed because the start scene acts only in its second frame, as the test above
  // shows.
  Frames(2);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "LevelServiceLocator: No level loader is registered!"));
}

}  // namespace
