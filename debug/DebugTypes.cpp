/*
 * Makes the debug classes known to the type registry and hooks the trigger into engine start-up.
 */
#include "debug/DebugTypes.h"

#include "debug/DebugMenu.h"
#include "debug/DebugMenuSecretTrigger.h"
#include "engine/Engine.h"
#include "engine/data/TypeRegistry.h"

namespace Vantro::Keldra::Common {

void RegisterDebugTypes() {
  engine::TypeRegistry::RegisterIfAbsent<DebugMenu, engine::MonoBehaviour>("DebugMenu");
  engine::TypeRegistry::RegisterIfAbsent<DebugMenuSecretTrigger, engine::MonoBehaviour>(
      "DebugMenuSecretTrigger");
}

// Needs a running engine, as adding a hook throws without one, and belongs before Engine::Start,
// which runs the hooks. Each call adds another hook, so call it once per engine.
void InstallDebugMenuHook() {
  engine::Engine::AddAfterFirstSceneHook([] { DebugMenuSecretTrigger::OnAfterFirstSceneLoad(); });
}

}  // namespace Vantro::Keldra::Common
