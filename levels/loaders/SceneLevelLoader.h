#pragma once
// Loads levels that are scenes, by path: in Single mode the level scene replaces every open scene;
// in Additive mode it opens beside them and the previous level scene is unloaded first.
#include <string_view>

#include "engine/data/FieldsFwd.h"
#include "engine/scene/SceneManager.h"
#include "levels/databases/SceneLevelDatabase.h"
#include "levels/levels/SceneLevel.h"
#include "levels/loaders/LevelLoader.h"

namespace Vantro::Keldra::Common::LevelManagement::Loaders {

class SceneLevelLoader final
    : public LevelLoader<SceneLevelLoader, Databases::SceneLevelDatabase, Levels::SceneLevel, engine::Scene> {
 public:
  static constexpr std::string_view TypeName = "SceneLevelLoader";
  static constexpr std::string_view MenuName = "Vantro/SceneLevelLoader";

  SceneLevelLoader() = default;

  // Configuration value, Single unless the data says otherwise.
  [[nodiscard]] engine::LoadSceneMode LevelSceneLoadMode() const { return _levelSceneLoadMode; }
  void SetLevelSceneLoadMode(engine::LoadSceneMode mode) { _levelSceneLoadMode = mode; }

  [[nodiscard]] Databases::SceneLevelDatabase& LevelDatabase() const override;
  // The scene of the last load; the invalid handle at start.
  [[nodiscard]] engine::Scene CurrentLevelRuntime() const override { return _currentLevelRuntime; }
  void SetCurrentLevelRuntime(engine::Scene runtimeLevel) override { _currentLevelRuntime = runtimeLevel; }
  // Additive levels must be unloaded explicitly; a Single load closes the other scenes itself. Any
  // other mode value raises KeldraCommonException (argument out of range).
  [[nodiscard]] bool NeedUnloadBeforeLoad() const override;

  static void DescribeFields(engine::Fields<SceneLevelLoader>& f);

 protected:
  // Starts unloading the current level scene with its objects; does not wait.
  void Unload(int levelIndexToLoad, Levels::SceneLevel& levelInDatabaseToLoad) override;
  // Raises KeldraCommonException when the record has no scene path.
  void Load(int levelIndexToLoad, Levels::SceneLevel& levelInDatabaseToLoad) override;
  void Cleanup(int levelIndexToLoad, Levels::SceneLevel& levelInDatabaseToLoad) override;
  [[nodiscard]] bool IsRuntimeLevelValid(const engine::Scene& runtimeLevel) const override {
    return runtimeLevel.IsValid();
  }

 private:
  engine::LoadSceneMode _levelSceneLoadMode =
      engine::LoadSceneMode::Single;  // stored as "LevelSceneLoadMode"
  engine::Scene _currentLevelRuntime;
};

}  // namespace Vantro::Keldra::Common::LevelManagement::Loaders
