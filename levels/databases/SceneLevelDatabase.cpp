/*
 * Ties the private `_levels` to the stored key "Levels", which saved scene databases rely on.
 */
#include "levels/databases/SceneLevelDatabase.h"

#include "engine/data/TypeRegistry.h"

namespace Vantro::Keldra::Common::LevelManagement::Databases {

void SceneLevelDatabase::DescribeFields(engine::Fields<SceneLevelDatabase>& f) {
  f.Add("Levels", &SceneLevelDatabase::_levels);
}

}  // namespace Vantro::Keldra::Common::LevelManagement::Databases
