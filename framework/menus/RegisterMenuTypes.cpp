/*
 * Registers the engine's types first, then the untyped menu and the manager over MonoBehaviour.
 */
#include "framework/menus/RegisterMenuTypes.h"

#include "engine/data/EngineTypes.h"
#include "engine/data/TypeRegistry.h"
#include "framework/menus/MenuBase.h"
#include "framework/menus/MenuManager.h"

namespace Vantro::Keldra::Common::MenuManagement {

void RegisterMenuTypes() {
  engine::RegisterEngineTypes();  // the bases below must be known first
  // OnOpen and OnClose are pure virtual here, so this entry serves as a base.
  engine::TypeRegistry::Register<Menu<>, engine::MonoBehaviour>("Menu");
  engine::TypeRegistry::Register<MenuManager, engine::MonoBehaviour>("MenuManager");
}

}  // namespace Vantro::Keldra::Common::MenuManagement
