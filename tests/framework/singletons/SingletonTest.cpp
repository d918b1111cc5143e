/*
 * Checks two ways of reaching a single component through Instance(): one instance per scene, and
 * one that outlives scene changes. A read looks for a placed component, creates one in the active
 * scene if there is none, and then keeps returning the same one. A global instance also registers
 * itself from its own creation callback and removes later copies. Most outcomes are checked
 * through log lines, so the tests depend on the name of the active scene and clear the log where
 * earlier lines would mislead.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneData.h"
#include "engine/core/TypeName.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "framework/singletons/GlobalSingleton.h"
#include "framework/singletons/SceneSingleton.h"
#include "tests/support/EngineFixture.h"

namespace singleton_test {

using engine::LogSeverity;
using Vantro::Keldra::Common::GlobalSingleton;
using Vantro::Keldra::Common::SceneSingleton;

// Counter and Service add nothing to their bases, so whatever the tests see comes from the base
// templates.
class Counter : public SceneSingleton<Counter> {};
class Service : public GlobalSingleton<Service> {};

// Reads Service::Instance() in its Awake, which runs before the Awake of a Service placed after it
// in the same scene file.
class Reader : public engine::MonoBehaviour {
 public:
  void Awake() override { seen = Service::Instance(); }
  engine::Ref<Service> seen;
};

// A persistent object sits in a scene that LoadedScenes(false) does not list, so finding no
// matching handle means persistent. Handles are compared because they identify the scene even when
// two share a name.
bool IsPersistent(engine::GameObject* go) {
  for (engine::SceneData* scene : engine::SceneManager::LoadedScenes(false))
    if (scene->handle == go->scene().handle) return false;
  return true;
}

class SingletonTest : public testsupport::EngineTest {
 protected:
  // The base has to go first, as it makes the engine in which the scene is created. "Game" is the
  // name expected in the log prefixes below.
  void SetUp() override {
    EngineTest::SetUp();
    game = engine::SceneManager::CreateScene("Game");
  }

  // The new object is active, so creation callbacks have finished when this returns. A Service has
  // therefore registered itself by then, with no call to Instance().
  template <typename T>
  static T* Place(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }

  const std::string counterName = engine::TypeFullName<Counter>();
  const std::string serviceName = engine::TypeFullName<Service>();
  engine::Scene game;
};

TEST_F(SingletonTest, TypesAreWrittenWithTheirNamespace) {
  EXPECT_EQ(counterName, "singleton_test::Counter");
}

TEST_F(SingletonTest, SceneInstanceIsFoundOnceAndThenReturnedSilently) {
  Counter* placed = Place<Counter>("Score");
  EXPECT_EQ(Counter::Instance().Get(), placed);
  EXPECT_EQ(Counter::Instance().Get(), placed);
  EXPECT_EQ(log->Count("[SceneSingleton (Game)] Using instance already created: Score"), 1u);
  // One entry after two reads shows that the second read logged nothing.
  EXPECT_EQ(log->Entries().size(), 1u);
}

TEST_F(SingletonTest, MissingSceneInstanceIsCreatedInTheActiveScene) {
  engine::Ref<Counter> made = Counter::Instance();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->gameObject()->Name(), "(scene singleton) " + counterName);
  EXPECT_EQ(made->gameObject()->scene(), game);
  EXPECT_TRUE(log->Contains(LogSeverity::Info, "[SceneSingleton (Game)] An instance of " + counterName +
                                                   " is needed in the scene, so '(scene singleton) " +
                                                   counterName + "' was created."));
  // The created instance is remembered: a second read gives the same one and not another new
  // object.
  EXPECT_EQ(Counter::Instance(), made);
}

TEST_F(SingletonTest, InactiveSceneInstancesAreNotFound) {
  engine::GameObject* hidden = engine::GameObject::Create("Hidden");
  // Deactivated before the component is added, so the search never has an active Counter to find
  // and a new one is made.
  hidden->SetActive(false);
  Counter* inactive = hidden->AddComponent<Counter>();
  engine::Ref<Counter> made = Counter::Instance();
  EXPECT_NE(made.Get(), inactive);
  EXPECT_EQ(made->gameObject()->Name(), "(scene singleton) " + counterName);
}

TEST_F(SingletonTest, TwoSceneInstancesLogTheErrorAndTheFirstIsUsed) {
  Counter* first = Place<Counter>("A");
  Place<Counter>("B");
  // Having two is an error but not a failure: the caller still gets a usable instance, the one
  // placed first.
  EXPECT_EQ(Counter::Instance().Get(), first);
  EXPECT_TRUE(
      log->Contains(LogSeverity::Error,
                    "[SceneSingleton (Game)] Something went really wrong - there should never be more than 1 "
                    "singleton! Reopening the scene might fix it."));
  EXPECT_FALSE(log->Contains("was created"));
}

TEST_F(SingletonTest, SceneInstanceGoesWithItsSceneAndTheNextReadSearchesAgain) {
  Counter* placed = Place<Counter>("Score");
  ASSERT_EQ(Counter::Instance().Get(), placed);
  engine::Scene next = engine::SceneManager::CreateScene("Next");
  // Next has to be active before Game goes, because the replacement instance is created in
  // whichever scene is active.
  engine::SceneManager::SetActiveScene(next);
  engine::SceneManager::UnloadSceneAsync(game);
  // The unload is asynchronous and needs a frame to finish. Before that the old Counter could
  // still be found.
  Frames(1);
  engine::Ref<Counter> again = Counter::Instance();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->gameObject()->scene(), next);
  EXPECT_TRUE(log->Contains("[SceneSingleton (Next)] An instance of " + counterName));
}

TEST_F(SingletonTest, MissingGlobalInstanceIsCreatedAndSurvivesItsScene) {
  engine::Ref<Service> made = Service::Instance();
  ASSERT_TRUE(made);
  const std::string holder = "(global singleton) " + serviceName;
  EXPECT_EQ(made->gameObject()->Name(), holder);
  EXPECT_TRUE(IsPersistent(made->gameObject()));
  EXPECT_TRUE(log->Contains(LogSeverity::Info, "[GlobalSingleton] DontDestroyOnLoad called for '" +
                                                   serviceName + "' on '" + holder + "'."));
  EXPECT_TRUE(log->Contains(LogSeverity::Info, "[GlobalSingleton] An instance of " + serviceName +
                                                   " is needed in the scene, so '" + holder +
                                                   "' was created."));
  // The created component runs its own registration too. Finding one Service shows that it did not
  // take itself for a duplicate or make another.
  EXPECT_EQ(engine::FindObjectsByType<Service>().size(), 1u);

  engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Next"));
  engine::SceneManager::UnloadSceneAsync(game);
  Frames(1);
  // Game, where the instance was created, is gone by now. The reference is still set because the
  // object had been moved out of that scene.
  EXPECT_TRUE(made);
  EXPECT_EQ(Service::Instance(), made);
}

TEST_F(SingletonTest, PlacedGlobalInstanceRegistersItselfAndLaterCopiesRemoveThemselves) {
  // Instance() is not called before the next checks, so the registration and the move can only
  // come from the component's own creation callback.
  Service* first = Place<Service>("Sdk");
  EXPECT_TRUE(IsPersistent(first->gameObject()));
  EXPECT_TRUE(
      log->Contains("[GlobalSingleton] Using instance already created: '" + serviceName + "' on 'Sdk'."));
  EXPECT_TRUE(
      log->Contains("[GlobalSingleton] DontDestroyOnLoad called for '" + serviceName + "' on 'Sdk'."));

  // The object is kept in its own variable because the component is destroyed inside AddComponent
  // and can't lead back to it.
  engine::GameObject* later = engine::GameObject::Create("LaterSdk");
  engine::Ref<Service> copy = later->AddComponent<Service>();
  EXPECT_FALSE(copy) << "the duplicate is destroyed at once";
  EXPECT_TRUE(later->IsAlive()) << "only the component goes";
  // The object that held the copy is an ordinary scene object still; only the accepted instance
  // moves its object.
  EXPECT_FALSE(IsPersistent(later));
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "[GlobalSingleton] Destroying duplicate of '" +
                                                      serviceName + "' on 'LaterSdk'."));
  EXPECT_EQ(Service::Instance().Get(), first);
}

TEST_F(SingletonTest, AfterQuitBothBasesReturnEmptyWithAWarningAndCreateNothing) {
  Place<Counter>("Score");
  Place<Service>("Sdk");
  engine->Quit();
  // Placing the Service has logged lines already; clearing leaves just what the reads after the
  // quit produce.
  log->Clear();
  EXPECT_FALSE(Counter::Instance());
  EXPECT_FALSE(Service::Instance());
  EXPECT_TRUE(log->Contains(LogSeverity::Warning,
                            "[SceneSingleton (Game)] Application is quitting! Returning null "
                            "instead of '" +
                                counterName + "'."));
  EXPECT_TRUE(log->Contains(
      LogSeverity::Warning,
      "[GlobalSingleton] Application is quitting! Returning null instead of '" + serviceName + "'."));
  // Both placed components still exist, so the empty results come from the quit state and not from
  // a failed search. A count of 1 also shows that nothing was created.
  EXPECT_EQ(engine::FindObjectsByType<Counter>().size(), 1u);
  EXPECT_EQ(engine::FindObjectsByType<Service>().size(), 1u);

  // The quit was that run's: the next engine finds or makes its instances again.
  MakeEngine({});
  // The scene made in SetUp belonged to the previous engine, so the new one needs its own.
  game = engine::SceneManager::CreateScene("Game");
  log->Clear();
  EXPECT_TRUE(Counter::Instance());
  EXPECT_TRUE(Service::Instance());
  EXPECT_FALSE(log->Contains("Application is quitting"));
}

// Scenes read from data: creation callbacks run in file order once the whole file is built.
class SingletonDataTest : public SingletonTest {
 protected:
  // Scene files name component types by these strings, so the names here and in the files must
  // stay equal.
  void RegisterTypes() override {
    engine::TypeRegistry::Register<Reader, engine::MonoBehaviour>("SingletonTestReader");
    engine::TypeRegistry::Register<Service, engine::MonoBehaviour>("SingletonTestService");
  }
  // Deliberately does not call SingletonTest::SetUp: the engine here needs its own options and
  // build list, and the scenes come from files. The member game therefore stays unset in these
  // tests.
  void SetUp() override {
    engine::EngineOptions options;
    options.assetsDir = Fixture("singletons");
    options.buildScenes = {"Scenes/EarlyRead.json", "Scenes/TwoServices.json"};
    MakeEngine(std::move(options));
  }
};

// Reader's Awake finds the Service by searching, before the Service has registered itself. When
// the Service's own Awake follows, the known instance is the component itself, which must be
// accepted and not destroyed.
TEST_F(SingletonDataTest, GlobalInstanceFoundBeforeItsOwnCreationStepIsNotADuplicate) {
  engine::SceneManager::LoadScene(0);
  Frames(1);
  auto* reader = engine::FindFirstObjectByType<Reader>();
  ASSERT_NE(reader, nullptr);
  ASSERT_TRUE(reader->seen);
  EXPECT_EQ(reader->seen->gameObject()->Name(), "Service");
  EXPECT_TRUE(IsPersistent(reader->seen->gameObject()));
  EXPECT_FALSE(log->Contains("Destroying duplicate"));
  EXPECT_EQ(Service::Instance(), reader->seen);
}

// Both components exist before the first callback runs. First's step finds two, logs the error and
// is kept; Second's step then meets an instance other than itself and removes its own component.
TEST_F(SingletonDataTest, TwoGlobalInstancesInOneFileLogTheErrorAndTheSecondRemovesItself) {
  engine::SceneManager::LoadScene(1);
  Frames(1);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "[GlobalSingleton] There is more than one " + serviceName +
                                                    " in the scene! Reopening the scene might fix it."));
  EXPECT_TRUE(log->Contains(LogSeverity::Warning,
                            "[GlobalSingleton] Destroying duplicate of '" + serviceName + "' on 'Second'."));
  auto all = engine::FindObjectsByType<Service>();
  // Has to stop the test on a wrong count, since the next lines index into the list.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->gameObject()->Name(), "First");
  EXPECT_EQ(Service::Instance().Get(), all[0]);
}

}  // namespace singleton_test
