/*
 * Puts prefab levels into the world for the generic loader, which calls Unload, Load and Cleanup
 * in that order. The three share one reference to the live instance: Unload destroys what it
 * refers to, and Load points it at the new copy.
 */
#include "levels/loaders/PrefabLevelLoader.h"

#include <fmt/format.h>

#include "engine/core/Lifetime.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Instantiate.h"

namespace Vantro::Keldra::Common::LevelManagement::Loaders {

Databases::PrefabLevelDatabase& PrefabLevelLoader::LevelDatabase() const {
  return Databases::PrefabLevelDatabase::Instance();
}

void PrefabLevelLoader::Unload(int, Levels::PrefabLevel&) {
  engine::GameObject* current = _currentLevelRuntime.Get();
  engine::Log::Info(FormattedLoaderTypeName + ": Unloading " + (current ? current->Name() : std::string()));
  engine::Destroy(current);
}

void PrefabLevelLoader::Load(int levelIndexToLoad, Levels::PrefabLevel& levelInDatabaseToLoad) {
  engine::GameObject* prefab = levelInDatabaseToLoad.Prefab();
  if (!prefab) {
    // The base loader has already moved its current index to this level, so the reference must not
    // keep naming the previous level's instance. With it empty, the next load finds an invalid
    // runtime level, logs an error and skips Unload.
    _currentLevelRuntime.Reset();
    throw Core::KeldraCommonException(fmt::format(
        "{0}: Level {1} of the {2} has no prefab! Make sure every level of the database refers to a prefab.",
        FormattedLoaderTypeName, levelIndexToLoad,
        Databases::PrefabLevelDatabase::FormattedDatabaseTypeName));
  }
  engine::Log::Info(FormattedLoaderTypeName + ": Loading " + prefab->Name());
  engine::GameObject* instance = engine::Instantiate(prefab);
  // Stored before the pose is set, so the reference matches the result of Instantiate even when
  // that is null.
  _currentLevelRuntime = engine::Ref<engine::GameObject>(instance);
  if (instance) {
    // The template's own pose is not the level's: every level sits at its parent's origin.
    instance->transform()->SetLocalPosition(engine::Vector3::Zero());
    instance->transform()->SetLocalRotation(engine::Quaternion::Identity());
  }
}

void PrefabLevelLoader::Cleanup(int, Levels::PrefabLevel&) {
  engine::Log::Info(FormattedLoaderTypeName + ": Cleaning up");
  engine::Resources::UnloadUnusedAssets();
}

void PrefabLevelLoader::DescribeFields(engine::Fields<PrefabLevelLoader>& f) {
  DescribeLoaderFields(f);
}

}  // namespace Vantro::Keldra::Common::LevelManagement::Loaders
