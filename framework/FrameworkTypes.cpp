#include "framework/FrameworkTypes.h"

#include "engine/core/ScriptableObject.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/TypeRegistry.h"
#include "framework/event_bus/EventBusConfigModule.h"
#include "framework/modules/Module.h"
#include "framework/modules/ModuleRegistry.h"

namespace Vantro::Keldra::Common {

namespace {
template <typename T, typename Base>
void RegisterOnce(std::string_view name) {
  if (!engine::TypeRegistry::Find(typeid(T))) engine::TypeRegistry::Register<T, Base>(std::string(name));
}
}  // namespace

void RegisterFrameworkTypes() {
  using namespace ModuleManagement;
  engine::RegisterEngineTypes();  // the bases below must be known first
  RegisterOnce<Module, engine::ScriptableObject>("Module");
  RegisterOnce<ModuleRegistry, engine::ScriptableObject>(ModuleRegistry::TypeName);
  RegisterOnce<EventBus::EventBusConfigModule, Module>(EventBus::EventBusConfigModule::TypeName);
}

}  // namespace Vantro::Keldra::Common
