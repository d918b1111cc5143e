/*
 * Opens scene levels for the generic loader, either replacing the open scenes or adding to them.
 * The load mode drives both halves: it decides whether the base loader calls Unload first, and it
 * is passed on to the scene manager in Load. The scene handle kept by Load is what the next Unload
 * closes.
 */
#include "levels/loaders/SceneLevelLoader.h"

#include <fmt/format.h>

#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneManager.h"

namespace Vantro::Keldra::Common::LevelManagement::Loaders {

Databases::SceneLevelDatabase& SceneLevelLoader::LevelDatabase() const {
  return Databases::SceneLevelDatabase::Instance();
}

bool SceneLevelLoader::NeedUnloadBeforeLoad() const {
  switch (_levelSceneLoadMode) {
    case engine::LoadSceneMode::Single:
      // A single-mode load closes the open scenes itself; an additive one leaves them open, so the
      // old level has to be unloaded explicitly.
      return false;
    case engine::LoadSceneMode::Additive:
      return true;
  }
  // Reached when the mode holds neither value. The base loader asks before it changes its indices,
  // so the current level index stays as it was.
  throw Core::KeldraCommonException::FromArgumentOutOfRange("LevelSceneLoadMode", _levelSceneLoadMode);
}

void SceneLevelLoader::Unload(int, Levels::SceneLevel&) {
  engine::Log::Info(FormattedLoaderTypeName + ": Unloading " + _currentLevelRuntime.path());
  engine::SceneManager::UnloadSceneAsync(_currentLevelRuntime);
}

void SceneLevelLoader::Load(int levelIndexToLoad, Levels::SceneLevel& levelInDatabaseToLoad) {
  const std::string& path = levelInDatabaseToLoad.SceneReference().ScenePath();
  if (path.empty()) {
    // The current index already points at this level, so the old scene's handle must not stand for
    // it.
    _currentLevelRuntime = engine::Scene{};
    throw Core::KeldraCommonException(fmt::format(
        "{0}: Level {1} of the {2} has no scene path! Make sure every level of the database refers to a "
        "scene.",
        FormattedLoaderTypeName, levelIndexToLoad, Databases::SceneLevelDatabase::FormattedDatabaseTypeName));
  }
  engine::Log::Info(FormattedLoaderTypeName + ": Loading " + path);
  // The handle of this very load: a lookup by path could find the previous copy of the same
  // scene, still open while its additive unload is pending.
  _currentLevelRuntime = engine::SceneManager::LoadScene(path, _levelSceneLoadMode);
}

void SceneLevelLoader::Cleanup(int, Levels::SceneLevel&) {
  engine::Log::Info(FormattedLoaderTypeName + ": Cleaning up");
  engine::Resources::UnloadUnusedAssets();
}

void SceneLevelLoader::DescribeFields(engine::Fields<SceneLevelLoader>& f) {
  DescribeLoaderFields(f);
  f.Add("LevelSceneLoadMode", &SceneLevelLoader::_levelSceneLoadMode);
}

}  // namespace Vantro::Keldra::Common::LevelManagement::Loaders
