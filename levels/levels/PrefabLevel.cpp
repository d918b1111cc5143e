/*
 * Turns a prefab level record into its level name, read from the template at each call, and binds
 * its two fields to their data keys.
 */
#include "levels/levels/PrefabLevel.h"

#include "engine/data/TypeRegistry.h"

namespace Vantro::Keldra::Common::LevelManagement::Levels {

std::string PrefabLevel::Name() const {
  const engine::GameObject* object = prefab.Get();
  return object ? object->Name() : std::string();
}

void PrefabLevel::DescribeFields(engine::Fields<PrefabLevel>& f) {
  f.Add("prefab", &PrefabLevel::prefab).Add("levelType", &PrefabLevel::levelType);
}

}  // namespace Vantro::Keldra::Common::LevelManagement::Levels
