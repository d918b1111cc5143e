#pragma once
// Game tests: an engine per test with the game's classes registered, an event bus configuration
// (emission logging off unless a test asks), singletons forgotten between tests, tracks built in
// code, and a restart over the store's committed contents.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/FloatingNumber.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Spline.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStoreBackend.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "framework/event_bus/EventBus.h"
#include "framework/event_bus/EventBusConfigModule.h"
#include "framework/modules/Bootstrapper.h"
#include "framework/modules/ModuleRegistry.h"
#include "game/GameTypes.h"
#include "game/digestion/Bowel.h"
#include "game/events/GameEvents.h"
#include "game/payout/SplineNumberSpawner.h"
#include "game/score/ScoreManager.h"
#include "game/screen/UiManager.h"
#include "game/upgrades/UpgradeManager.h"
#include "tests/support/EngineFixture.h"

namespace game_test {

using Vantro::Game::ScoreManager;
using Vantro::Game::UiManager;
using Vantro::Keldra::Common::EventBus::EventBus;
using Vantro::Keldra::Common::EventBus::EventBusConfigModule;
using Vantro::Keldra::Common::EventBus::EventListener;

// Every emission of E while alive: how many, and who sent them.
template <typename E>
class EventRecorder {
 public:
  EventRecorder() { EventBus<E>::AddListener(EventListener<E>::template Bind<&EventRecorder::On>(this)); }
  ~EventRecorder() { EventBus<E>::RemoveListener(EventListener<E>::template Bind<&EventRecorder::On>(this)); }
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  [[nodiscard]] size_t Count() const { return senders.size(); }
  std::vector<engine::Object*> senders;
  std::vector<E> events;
  std::function<void()> onEvent;  // runs inside the emission

 private:
  void On(engine::Object* sender, E e) {
    senders.push_back(sender);
    events.push_back(e);
    if (onEvent) onEvent();
  }
};

struct Track {
  engine::GameObject* object = nullptr;
  Bowel* bowel = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  SplineNumberSpawner* spawner = nullptr;
  engine::Spline* spline = nullptr;

  [[nodiscard]] size_t MaterialCount() const { return renderer->materials().size(); }
  [[nodiscard]] float Slider(size_t entry) const {
    return renderer->materials().at(entry)->GetFloat("_Slider");
  }
};

class GameTest : public testsupport::EngineTest {
 protected:
  void RegisterTypes() override { Vantro::Game::RegisterGameTypes(); }
  void SetUp() override {
    ForgetStatics();
    EngineTest::SetUp();
    _busConfig = std::make_unique<EventBusConfigModule>();
    ConfigureBus(R"({"LogEmit": false})");
    auto registry = std::make_unique<Vantro::Keldra::Common::ModuleManagement::ModuleRegistry>();
    registry->modules.emplace_back(_busConfig.get());
    engine::Resources::AddInMemory("ModuleRegistry", std::move(registry));
    Vantro::Keldra::Common::ModuleManagement::Bootstrapper::StartupHook();
  }

  void TearDown() override {
    EngineTest::TearDown();
    ForgetStatics();
  }

  // Rewrites the bus's logging switches from stored-data JSON.
  void ConfigureBus(std::string_view json) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeid(EventBusConfigModule));
    ASSERT_NE(type, nullptr);
    engine::ReadContext ctx("bus config");
    engine::TypeRegistry::ReadFields(*type, static_cast<engine::Object*>(_busConfig.get()),
                                     engine::Json::parse(json), ctx);
  }

  // What a later run would find in the store: everything committed so far.
  engine::MemoryStoreBackend::Table CommittedStore() {
    engine->Store().CommitDirty();
    return dynamic_cast<const engine::MemoryStoreBackend&>(engine->Store().Backend()).Committed();
  }

  // Ends this run and starts another over the committed store, as relaunching the game would.
  void Restart() {
    engine::MemoryStoreBackend::Table table = CommittedStore();
    engine.reset();
    engine::EngineOptions options;
    options.store =
        std::make_unique<engine::KeyValueStore>(std::make_unique<engine::MemoryStoreBackend>(table));
    MakeEngine(std::move(options));
  }

  // A bulb template kept by the resources of the current engine.
  engine::Material* BulbMaterial() {
    if (auto* found = engine::Resources::Load<engine::Material>("Bulb")) return found;
    auto bulb = std::make_unique<engine::Material>();
    bulb->SetName("Bulb");
    return static_cast<engine::Material*>(engine::Resources::AddInMemory("Bulb", std::move(bulb)));
  }

  // A track from x = 0 to x = 10 with its renderer (one resting material), spline and spawner. The
  // object is activated after `configure`, so the track wakes up configured, as a loaded one would.
  Track MakeTrack(const std::string& name, const std::function<void(Bowel&)>& configure = {}) {
    Track t;
    t.object = engine::GameObject::Create(name);
    t.object->SetActive(false);
    t.renderer = t.object->AddComponent<engine::MeshRenderer>();
    auto resting = std::make_shared<engine::Material>();
    resting->SetName("Resting");
    t.renderer->SetMaterials({resting});
    t.spline = t.object->AddComponent<engine::Spline>();
    t.spline->SetPoints({{0, 0, 0}, {10, 0, 0}});
    t.spawner = t.object->AddComponent<SplineNumberSpawner>();
    t.spawner->spline = t.spline;
    t.spawner->popUpGoldText = PopUpTemplate();
    t.bowel = t.object->AddComponent<Bowel>();
    t.bowel->bowelFoodSpeed = 0.1f;
    t.bowel->foodAddingTimeInterval = 1000;
    t.bowel->generateFood = false;
    t.bowel->digestionBulbMaterialToAdd = BulbMaterial();
    t.bowel->digestionSpeedTimer = 1;
    if (configure) configure(*t.bowel);
    t.object->SetActive(true);
    return t;
  }

  engine::FloatingNumber* PopUpTemplate() {
    if (!_popUp) {
      engine::GameObject* holder = engine::GameObject::Create("PopUp");
      _popUp = holder->AddComponent<engine::FloatingNumber>();
    }
    return _popUp.Get();
  }

  // The game screen's controller with its score counter label, and the score manager.
  ScoreManager* MakeScoreManager() {
    engine::GameObject* screen = engine::GameObject::Create("Screen");
    engine::GameObject* labelObject = engine::GameObject::Create("ScoreCounter");
    scoreLabel = labelObject->AddComponent<engine::Text>();
    screen->AddComponent<UiManager>()->scoreCounter = scoreLabel;
    return engine::GameObject::Create("ScorePanel")->AddComponent<ScoreManager>();
  }

  static void ForgetStatics() { EventBusConfigModule::ResetInstanceForTests(); }

  engine::Text* scoreLabel = nullptr;

 private:
  std::unique_ptr<EventBusConfigModule> _busConfig;
  engine::Ref<engine::FloatingNumber> _popUp;
};

}  // namespace game_test
