#pragma once
// A level that is a scene, loaded by the scene level loader. A plain record owned by its database.
#include <string>
#include <string_view>

#include "engine/data/FieldsFwd.h"
#include "levels/interfaces/ILevel.h"
#include "engine/scene/SceneReference.h"

namespace Vantro::Keldra::Common::LevelManagement::Levels {

class SceneLevel final : public ILevel {
 public:
  SceneLevel() = default;
  SceneLevel(std::string scenePath, ::Vantro::Keldra::Common::LevelManagement::Levels::LevelType type)
      : sceneReference(std::move(scenePath)), levelType(type) {}

  [[nodiscard]] const ::engine::SceneReference& SceneReference()
      const {
    return sceneReference;
  }
  [[nodiscard]] ::Vantro::Keldra::Common::LevelManagement::Levels::LevelType LevelType() const override {
    return levelType;
  }
  // The scene path's file name without directory and extension: "Levels/Forest.scene" is "Forest".
  [[nodiscard]] std::string Name() const override;

  static void DescribeFields(engine::Fields<SceneLevel>& f);

 private:
  ::engine::SceneReference sceneReference;
  ::Vantro::Keldra::Common::LevelManagement::Levels::LevelType levelType =
      ::Vantro::Keldra::Common::LevelManagement::Levels::LevelType::Normal;
};

// The file name of `path` without its directories and its last extension. Both '/' and '\' end a
// directory, so paths authored on either platform name the same level.
[[nodiscard]] std::string FileNameWithoutExtension(std::string_view path);

}  // namespace Vantro::Keldra::Common::LevelManagement::Levels
