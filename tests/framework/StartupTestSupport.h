#pragma once
// Start-up as the application runs it, on data written for each test: a temporary assets folder
// (Resources/ and Scenes/), an engine reading it, the framework's bootstrap as the before-first-scene
// hook, and a real clock that moves only with the frames the test drives. Module registrations,
// bus listeners and application facts are forgotten between tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/RealClock.h"
#include "engine/time/Time.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/configuration/StartupConfigurator.h"
#include "framework/event_bus/EventBus.h"
#include "framework/event_bus/EventBusConfigModule.h"
#include "framework/events/SplashScreenEvents.h"
#include "framework/modules/Bootstrapper.h"
#include "framework/splash/SplashScreenConfigModule.h"
#include "tests/support/EngineFixture.h"

namespace startup_test {

namespace Common = Vantro::Keldra::Common;

// The event bus configuration every bus operation needs, with its log switched off.
inline constexpr const char* kQuietBus =
    R"({"assets": [{"type": "EventBusConfigModule", "fields": {"LogEmit": false}}]})";

class StartupTest : public testsupport::EngineTest {
 protected:
  void RegisterTypes() override {
    Vantro::Keldra::Common::RegisterFrameworkTypes();
    engine::RegisterUiTypes();
  }
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    Forget();
  }

  void TearDown() override {
    testsupport::EngineTest::TearDown();
    Forget();
  }

  // Writes `text` to `relative` under the temporary assets folder.
  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = _assets.Path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  void WriteResource(const std::string& name, const std::string& text) const {
    Write("Resources/" + name + ".json", text);
  }
  // A "ModuleRegistry" listing the resources `moduleNames`, in order.
  void WriteRegistry(const std::vector<std::string>& moduleNames) const {
    std::string list;
    for (const std::string& name : moduleNames)
      list += (list.empty() ? "" : ", ") + ("{\"asset\": \"" + name + "\"}");
    WriteResource("ModuleRegistry",
                  R"({"assets": [{"type": "ModuleRegistry", "fields": {"modules": [)" + list + "]}}]}");
  }

  // A fresh engine on the temporary folder (scene list `scenes`), with the injected real clock.
  void MakeEngineOnAssets(std::vector<std::string> scenes = {}) {
    MakeEngineOn(_assets.Path(), std::move(scenes));
  }
  void MakeEngineOn(const std::filesystem::path& assets, std::vector<std::string> scenes = {}) {
    engine::EngineOptions options;
    options.assetsDir = assets;
    options.buildScenes = std::move(scenes);
    options.realTimeFromFrames = false;
    MakeEngine(std::move(options));
    clock = std::make_shared<engine::ManualRealClock>(0.0);
    engine::Time::SetRealClock(clock);
    engine::Engine::AddBeforeFirstSceneHook(&Common::ModuleManagement::Bootstrapper::StartupHook);
  }

  // One frame of `dt` seconds, of game time and of real time alike.
  void Tick(float dt = kDt) {
    clock->Advance(dt);
    engine->Step(dt);
  }

  // Seconds on the injected real clock.
  [[nodiscard]] double Now() const { return clock->Now(); }

  [[nodiscard]] static std::string ActiveScenePath() { return engine::SceneManager::GetActiveScene().path(); }

  // Root objects of the active scene called `name`.
  [[nodiscard]] static std::vector<engine::GameObject*> RootsNamed(const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (go->IsAlive() && go->Name() == name) out.push_back(go);
    return out;
  }

  // An exact binary fraction, so clock sums are exact and timelines can be compared exactly.
  static constexpr float kDt = 0.125f;

  std::shared_ptr<engine::ManualRealClock> clock;

 private:
  static void Forget() {
    Common::EventBus::EventBusConfigModule::ResetInstanceForTests();
    Common::Configuration::StartupConfigurator::ResetInstanceForTests();
    Common::SplashScreen::SplashScreenConfigModule::ResetInstanceForTests();
    Common::EventBus::EventBus<Common::SplashScreen::Events::SplashScreenLifetimeEvent>::Listeners.clear();
  }

  testsupport::TempDir _assets;
};

}  // namespace startup_test
