/*
 * Binds the single stored field of a scene reference, its path, to its data key.
 */
#include "levels/levels/SceneReference.h"

#include "engine/data/TypeRegistry.h"

namespace Vantro::Keldra::Common::LevelManagement::Levels {

void SceneReference::DescribeFields(engine::Fields<SceneReference>& f) {
  f.Add("scenePath", &SceneReference::scenePath);
}

}  // namespace Vantro::Keldra::Common::LevelManagement::Levels
