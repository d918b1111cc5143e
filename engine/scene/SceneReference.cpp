/*
 * Describes SceneReference to the data layer as one field, scenePath.
 */
#include "engine/scene/SceneReference.h"

#include "engine/data/TypeRegistry.h"

namespace engine {

void SceneReference::DescribeFields(Fields<SceneReference>& f) {
  f.Add("scenePath", &SceneReference::scenePath);
}

}  // namespace engine
