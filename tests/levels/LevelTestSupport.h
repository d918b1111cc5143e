#pragma once
// Level management as the application starts it, for tests: modules filled through the
// serializer, a "ModuleRegistry" resource and the start-up hook, an engine whose assets are
// tests/fixtures/levels (templates LevelA and LevelB, scenes Base, Forest and Desert). Every
// registration is forgotten between tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/Resources.h"
#include "engine/random/Random.h"
#include "framework/event_bus/EventBus.h"
#include "framework/event_bus/EventBusConfigModule.h"
#include "framework/events/LevelEvents.h"
#include "framework/events/LevelManagementEvents.h"
#include "levels/LevelTypes.h"
#include "levels/databases/PrefabLevelDatabase.h"
#include "levels/databases/SceneLevelDatabase.h"
#include "levels/loaders/PrefabLevelLoader.h"
#include "levels/loaders/SceneLevelLoader.h"
#include "levels/progression/LevelServiceLocator.h"
#include "levels/progression/ProgressionManager.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace level_test {

namespace Common = Vantro::Keldra::Common;
using Common::EventBus::EventBus;
using Common::EventBus::EventBusConfigModule;
using Common::EventBus::EventListener;
using Common::LevelManagement::LevelServiceLocator;
using Common::LevelManagement::ProgressionManager;
using Common::LevelManagement::Databases::PrefabLevelDatabase;
using Common::LevelManagement::Databases::SceneLevelDatabase;
using Common::LevelManagement::Events::LevelCompletedEvent;
using Common::LevelManagement::Events::LevelLoadCompletedEvent;
using Common::LevelManagement::Events::LevelLoadStartedEvent;
using Common::LevelManagement::Levels::LevelType;
using Common::LevelManagement::Levels::PrefabLevel;
using Common::LevelManagement::Levels::SceneLevel;
using Common::LevelManagement::Loaders::PrefabLevelLoader;
using Common::LevelManagement::Loaders::SceneLevelLoader;
using Common::ModuleManagement::Module;

inline constexpr std::string_view kLinear = R"({"LevelLoadMethodAfterCompletion": 0})";
inline constexpr std::string_view kRandomized = R"({"LevelLoadMethodAfterCompletion": 1})";
inline constexpr LevelType N = LevelType::Normal;
inline constexpr LevelType T = LevelType::Tutorial;

// Every load and completion event, in emission order.
struct EventLog {
  std::vector<LevelLoadStartedEvent> started;
  std::vector<LevelLoadCompletedEvent> completed;
  std::vector<LevelCompletedEvent> levelCompleted;

  void OnStarted(engine::Object*, LevelLoadStartedEvent e) { started.push_back(e); }
  void OnCompleted(engine::Object*, LevelLoadCompletedEvent e) { completed.push_back(e); }
  void OnLevelCompleted(engine::Object*, LevelCompletedEvent e) { levelCompleted.push_back(e); }

  void Listen() {
    EventBus<LevelLoadStartedEvent>::AddListener(
        EventListener<LevelLoadStartedEvent>::Bind<&EventLog::OnStarted>(this));
    EventBus<LevelLoadCompletedEvent>::AddListener(
        EventListener<LevelLoadCompletedEvent>::Bind<&EventLog::OnCompleted>(this));
    EventBus<LevelCompletedEvent>::AddListener(
        EventListener<LevelCompletedEvent>::Bind<&EventLog::OnLevelCompleted>(this));
  }
};

class LevelTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    Forget();
    engine::EngineOptions options;
    options.assetsDir = Fixture("levels");
    options.buildScenes = {"Scenes/Base.json", "Scenes/Forest.json", "Scenes/Desert.json"};
    options.randomSeed = 0;  // the same sequence in every test
    MakeEngine(std::move(options));
    Common::LevelManagement::RegisterLevelTypes();
  }
  void TearDown() override {
    engine.reset();
    Forget();
  }

  // A module of class T with the given stored fields, owned by the resource store like loaded data.
  template <typename T>
  T& MakeModule(std::string_view storedFields = "{}") {
    auto module = std::make_unique<T>();
    framework_test::ApplyStoredFields(*module, storedFields);
    return *static_cast<T*>(engine::Resources::AddInMemory(std::string(T::TypeName), std::move(module)));
  }

  // Bus configuration and locator first, as the registry must list them.
  void Bootstrap(const std::vector<Module*>& levelModules) {
    std::vector<Module*> modules{&MakeModule<EventBusConfigModule>(R"({"LogEmit": false})"),
                                 &MakeModule<LevelServiceLocator>()};
    modules.insert(modules.end(), levelModules.begin(), levelModules.end());
    framework_test::Bootstrap(modules);
    events.Listen();
  }

  static engine::GameObject* Template(std::string_view name) {
    engine::GameObject* prefab = engine::Resources::Load<engine::GameObject>(name);
    EXPECT_NE(prefab, nullptr) << name;
    return prefab;
  }

  // Levels of the given types; templates LevelA and LevelB alternate.
  static std::vector<PrefabLevel> PrefabLevels(const std::vector<LevelType>& types) {
    std::vector<PrefabLevel> levels;
    for (size_t i = 0; i < types.size(); ++i)
      levels.emplace_back(Template(i % 2 == 0 ? "LevelA" : "LevelB"), types[i]);
    return levels;
  }

  // Locator, progression manager, a prefab database of `types` and a prefab loader configured
  // by `loaderFields`, bootstrapped.
  PrefabLevelLoader& StartPrefabLevels(const std::vector<LevelType>& types,
                                       std::string_view loaderFields = kLinear) {
    auto& database = MakeModule<PrefabLevelDatabase>();
    database.SetLevels(PrefabLevels(types));
    auto& loader = MakeModule<PrefabLevelLoader>(loaderFields);
    Bootstrap({&MakeModule<ProgressionManager>(), &database, &loader});
    return loader;
  }

  // The next application run over the same store: every module and registration of this run is
  // gone, and the generator starts from another seed.
  void Restart() {
    for (const char* name :
         {"ModuleRegistry", "EventBusConfigModule", "LevelServiceLocator", "ProgressionManager",
          "PrefabLevelDatabase", "SceneLevelDatabase", "PrefabLevelLoader", "SceneLevelLoader"})
      for (engine::Object* o : engine::Resources::LoadAllObjects(name)) engine::DestroyImmediate(o);
    Forget();
    Common::LevelStartEvent::SetCurrentLevelSource(nullptr);
    events = EventLog{};
    engine::Random::InitState(987654);
  }

  static void Forget() {
    EventBusConfigModule::ResetInstanceForTests();
    LevelServiceLocator::ResetInstanceForTests();
    ProgressionManager::ResetInstanceForTests();
    PrefabLevelDatabase::ResetInstanceForTests();
    SceneLevelDatabase::ResetInstanceForTests();
    PrefabLevelLoader::ResetInstanceForTests();
    SceneLevelLoader::ResetInstanceForTests();
    EventBus<LevelLoadStartedEvent>::Listeners.clear();
    EventBus<LevelLoadCompletedEvent>::Listeners.clear();
    EventBus<LevelCompletedEvent>::Listeners.clear();
  }

  EventLog events;
};

}  // namespace level_test
