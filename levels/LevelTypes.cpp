#include "levels/LevelTypes.h"

#include <string>

#include "engine/data/TypeRegistry.h"
#include "framework/FrameworkTypes.h"
#include "framework/modules/Module.h"
#include "framework/singletons/RegisterSingletonTypes.h"
#include "levels/databases/PrefabLevelDatabase.h"
#include "levels/databases/SceneLevelDatabase.h"
#include "levels/loaders/PrefabLevelLoader.h"
#include "levels/loaders/SceneLevelLoader.h"
#include "levels/progression/LevelServiceLocator.h"
#include "levels/progression/LoadFirstLevelOnInit.h"
#include "levels/progression/ProgressionManager.h"

namespace Vantro::Keldra::Common::LevelManagement {

void RegisterLevelTypes() {
  // The bases (Module, InitActionComponent) must be known first; registering a class again keeps
  // its first registration.
  RegisterFrameworkTypes();
  RegisterSingletonTypes();
  using ModuleManagement::Module;
  engine::TypeRegistry::Register<LevelServiceLocator, Module>(std::string(LevelServiceLocator::TypeName));
  engine::TypeRegistry::Register<ProgressionManager, Module>(std::string(ProgressionManager::TypeName));
  engine::TypeRegistry::Register<Databases::PrefabLevelDatabase, Module>(
      std::string(Databases::PrefabLevelDatabase::TypeName));
  engine::TypeRegistry::Register<Databases::SceneLevelDatabase, Module>(
      std::string(Databases::SceneLevelDatabase::TypeName));
  engine::TypeRegistry::Register<Loaders::PrefabLevelLoader, Module>(
      std::string(Loaders::PrefabLevelLoader::TypeName));
  engine::TypeRegistry::Register<Loaders::SceneLevelLoader, Module>(
      std::string(Loaders::SceneLevelLoader::TypeName));
  engine::TypeRegistry::Register<LoadFirstLevelOnInit, Utility::InitActionComponent>("LoadFirstLevelOnInit");
}

}  // namespace Vantro::Keldra::Common::LevelManagement
