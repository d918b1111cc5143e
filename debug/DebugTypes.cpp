#include "debug/DebugTypes.h"

#include "debug/DebugMenu.h"
#include "debug/DebugMenuSecretTrigger.h"
#include "engine/Engine.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiTypes.h"

namespace Vantro::Keldra::Common {
namespace {

template <typename T>
void RegisterIfAbsent(const char* name) {
  if (!engine::TypeRegistry::Find(typeid(T))) engine::TypeRegistry::Register<T, engine::MonoBehaviour>(name);
}

}  // namespace

void RegisterDebugTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterUiTypes();  // Canvas, Dropdown
  RegisterIfAbsent<DebugMenu>("DebugMenu");
  RegisterIfAbsent<DebugMenuSecretTrigger>("DebugMenuSecretTrigger");
}

void InstallDebugMenuHook() {
  engine::Engine::AddAfterFirstSceneHook([] { DebugMenuSecretTrigger::OnAfterFirstSceneLoad(); });
}

}  // namespace Vantro::Keldra::Common
