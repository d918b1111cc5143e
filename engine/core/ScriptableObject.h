#pragma once
// Base of configuration assets: objects filled from stored data, loaded by name through Resources,
// living outside any scene.
#include "engine/core/Object.h"

namespace engine {

class ScriptableObject : public Object {
 public:
  ScriptableObject() = default;
};

}  // namespace engine
