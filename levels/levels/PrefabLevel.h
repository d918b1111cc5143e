#pragma once
// A level that is an object template, instantiated by the prefab level loader. A plain record
// owned by its database.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "levels/interfaces/ILevel.h"

namespace Vantro::Keldra::Common::LevelManagement::Levels {

class PrefabLevel final : public ILevel {
 public:
  PrefabLevel() = default;
  PrefabLevel(engine::Ref<engine::GameObject> prefab,
              ::Vantro::Keldra::Common::LevelManagement::Levels::LevelType type)
      : prefab(std::move(prefab)), levelType(type) {}

  // The template; null when the data names none or it has been destroyed.
  [[nodiscard]] engine::GameObject* Prefab() const { return prefab.Get(); }
  [[nodiscard]] ::Vantro::Keldra::Common::LevelManagement::Levels::LevelType LevelType() const override {
    return levelType;
  }
  // The template's own name; empty without a template.
  [[nodiscard]] std::string Name() const override;

  static void DescribeFields(engine::Fields<PrefabLevel>& f);

 private:
  engine::Ref<engine::GameObject> prefab;
  ::Vantro::Keldra::Common::LevelManagement::Levels::LevelType levelType =
      ::Vantro::Keldra::Common::LevelManagement::Levels::LevelType::Normal;
};

}  // namespace Vantro::Keldra::Common::LevelManagement::Levels
