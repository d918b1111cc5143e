/*
 * Derives a scene level's name from its path and binds the record's fields to their data keys.
 */
#include "levels/levels/SceneLevel.h"

#include "engine/data/TypeRegistry.h"

namespace Vantro::Keldra::Common::LevelManagement::Levels {

std::string FileNameWithoutExtension(std::string_view path) {
  if (size_t slash = path.find_last_of("/\\"); slash != std::string_view::npos) path.remove_prefix(slash + 1);
  // Searched only after the directories are gone, so "Levels.v2/Forest" stays "Forest"; only the
  // last extension goes, so "Forest.v2.scene" gives "Forest.v2".
  if (size_t dot = path.find_last_of('.'); dot != std::string_view::npos) path = path.substr(0, dot);
  return std::string(path);
}

std::string SceneLevel::Name() const {
  return FileNameWithoutExtension(sceneReference.ScenePath());
}

void SceneLevel::DescribeFields(engine::Fields<SceneLevel>& f) {
  f.Add("sceneReference", &SceneLevel::sceneReference).Add("levelType", &SceneLevel::levelType);
}

}  // namespace Vantro::Keldra::Common::LevelManagement::Levels
