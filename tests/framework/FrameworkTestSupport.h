#pragma once
// Start-up as the application does it, for tests: a "ModuleRegistry" resource and the start-up
// hook, on an engine of each test's own (so registrations and resources go with it); the bus
// configuration singleton is forgotten between tests, so test order is free.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "framework/FrameworkTypes.h"
#include "framework/event_bus/EventBusConfigModule.h"
#include "framework/modules/Bootstrapper.h"
#include "framework/modules/ModuleRegistry.h"
#include "tests/support/EngineFixture.h"

namespace framework_test {

using Vantro::Keldra::Common::EventBus::EventBusConfigModule;
using Vantro::Keldra::Common::ModuleManagement::Bootstrapper;
using Vantro::Keldra::Common::ModuleManagement::Module;
using Vantro::Keldra::Common::ModuleManagement::ModuleRegistry;

// Fills `object`'s stored fields from `json` through the serializer, as loading its data would.
template <typename T>
void ApplyStoredFields(T& object, std::string_view json) {
  Vantro::Keldra::Common::RegisterFrameworkTypes();
  const engine::TypeInfo* type = engine::TypeRegistry::Find(typeid(T));
  ASSERT_NE(type, nullptr);
  engine::ReadContext ctx("test data");
  engine::TypeRegistry::ReadFields(*type, &object, engine::Json::parse(json), ctx);
}

// Stores a registry listing `modules` (in that order) as the one "ModuleRegistry" resource.
inline ModuleRegistry& AddRegistry(const std::vector<Module*>& modules) {
  auto registry = std::make_unique<ModuleRegistry>();
  for (Module* m : modules) registry->modules.emplace_back(m);
  return *static_cast<ModuleRegistry*>(engine::Resources::AddInMemory("ModuleRegistry", std::move(registry)));
}

inline void Bootstrap(const std::vector<Module*>& modules) {
  AddRegistry(modules);
  Bootstrapper::StartupHook();
}

class FrameworkTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    Forget();
    EngineTest::SetUp();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Forget();
  }

  // Registers an event bus configuration with the given stored fields (JSON object).
  EventBusConfigModule& RegisterBusConfig(std::string_view storedFields = "{}") {
    _config = std::make_unique<EventBusConfigModule>();
    ApplyStoredFields(*_config, storedFields);
    Bootstrap({_config.get()});
    return *_config;
  }

 private:
  static void Forget() { EventBusConfigModule::ResetInstanceForTests(); }

  std::unique_ptr<EventBusConfigModule> _config;
};

}  // namespace framework_test
