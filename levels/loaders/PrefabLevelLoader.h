#pragma once
// Loads levels that are object templates: the template is instantiated at the local origin with
// identity rotation, and the previous instance is destroyed when the next one replaces it.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "levels/databases/PrefabLevelDatabase.h"
#include "levels/levels/PrefabLevel.h"
#include "levels/loaders/LevelLoader.h"

namespace Vantro::Keldra::Common::LevelManagement::Loaders {

class PrefabLevelLoader final : public LevelLoader<PrefabLevelLoader, Databases::PrefabLevelDatabase,
                                                   Levels::PrefabLevel, engine::Ref<engine::GameObject>> {
 public:
  static constexpr std::string_view TypeName = "PrefabLevelLoader";
  static constexpr std::string_view MenuName = "Vantro/PrefabLevelLoader";

  PrefabLevelLoader() = default;

  [[nodiscard]] Databases::PrefabLevelDatabase& LevelDatabase() const override;
  // The instance made by the last load, owned by this loader; empty at start.
  [[nodiscard]] engine::Ref<engine::GameObject> CurrentLevelRuntime() const override {
    return _currentLevelRuntime;
  }
  void SetCurrentLevelRuntime(engine::Ref<engine::GameObject> runtimeLevel) override {
    _currentLevelRuntime = std::move(runtimeLevel);
  }
  [[nodiscard]] bool NeedUnloadBeforeLoad() const override { return true; }

  static void DescribeFields(engine::Fields<PrefabLevelLoader>& f);

 protected:
  // Destroys the current instance (at the end of the frame, as every destruction mid-frame).
  void Unload(int levelIndexToLoad, Levels::PrefabLevel& levelInDatabaseToLoad) override;
  // Raises KeldraCommonException when the record has no template.
  void Load(int levelIndexToLoad, Levels::PrefabLevel& levelInDatabaseToLoad) override;
  void Cleanup(int levelIndexToLoad, Levels::PrefabLevel& levelInDatabaseToLoad) override;
  [[nodiscard]] bool IsRuntimeLevelValid(const engine::Ref<engine::GameObject>& runtimeLevel) const override {
    return static_cast<bool>(runtimeLevel);
  }

 private:
  engine::Ref<engine::GameObject> _currentLevelRuntime;
};

}  // namespace Vantro::Keldra::Common::LevelManagement::Loaders
