/*
 * Maps the stored key "Levels" to the private `_levels`; renaming the key would orphan existing
 * data.
 */
#include "levels/databases/PrefabLevelDatabase.h"

#include "engine/data/TypeRegistry.h"

namespace Vantro::Keldra::Common::LevelManagement::Databases {

void PrefabLevelDatabase::DescribeFields(engine::Fields<PrefabLevelDatabase>& f) {
  f.Add("Levels", &PrefabLevelDatabase::_levels);
}

}  // namespace Vantro::Keldra::Common::LevelManagement::Databases
