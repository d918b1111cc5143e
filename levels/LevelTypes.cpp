/*
 * Registers the level modules and the start-up component with the engine's type registry, each
 * under a stored name and with its base class. The framework's types go first because the entries
 * here refer to those bases. RegisterIfAbsent makes a repeated call harmless, and a new stored
 * level class needs its own entry here.
 */
#include "levels/LevelTypes.h"

#include <string>

#include "engine/data/TypeRegistry.h"
#include "framework/FrameworkTypes.h"
#include "framework/modules/Module.h"
#include "levels/databases/PrefabLevelDatabase.h"
#include "levels/databases/SceneLevelDatabase.h"
#include "levels/loaders/PrefabLevelLoader.h"
#include "levels/loaders/SceneLevelLoader.h"
#include "levels/progression/LevelServiceLocator.h"
#include "levels/progression/LoadFirstLevelOnInit.h"
#include "levels/progression/ProgressionManager.h"

namespace Vantro::Keldra::Common::LevelManagement {

void RegisterLevelTypes() {
  RegisterFrameworkTypes();  // the bases: Module, InitActionComponent
  using ModuleManagement::Module;
  // The name comes from the class's own TypeName constant, so the registry and the class cannot
  // drift apart.
  engine::TypeRegistry::RegisterIfAbsent<LevelServiceLocator, Module>(
      std::string(LevelServiceLocator::TypeName));
  engine::TypeRegistry::RegisterIfAbsent<ProgressionManager, Module>(
      std::string(ProgressionManager::TypeName));
  engine::TypeRegistry::RegisterIfAbsent<Databases::PrefabLevelDatabase, Module>(
      std::string(Databases::PrefabLevelDatabase::TypeName));
  engine::TypeRegistry::RegisterIfAbsent<Databases::SceneLevelDatabase, Module>(
      std::string(Databases::SceneLevelDatabase::TypeName));
  engine::TypeRegistry::RegisterIfAbsent<Loaders::PrefabLevelLoader, Module>(
      std::string(Loaders::PrefabLevelLoader::TypeName));
  engine::TypeRegistry::RegisterIfAbsent<Loaders::SceneLevelLoader, Module>(
      std::string(Loaders::SceneLevelLoader::TypeName));
  // This one derives from InitActionComponent, not Module, and its name is a literal that has to
  // be kept in step by hand.
  engine::TypeRegistry::RegisterIfAbsent<LoadFirstLevelOnInit, Utility::InitActionComponent>(
      "LoadFirstLevelOnInit");
}

}  // namespace Vantro::Keldra::Common::LevelManagement
