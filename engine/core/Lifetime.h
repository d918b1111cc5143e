#pragma once
// Destroying objects and keeping them across scene loads.
#include "engine/core/Object.h"

namespace engine {

// Destroys a game object (with its children) or a component at the end of the current frame.
void Destroy(Object* object);
// Destroys at once: OnDisable and OnDestroy run now and every reference reads as empty on return.
// Memory is kept until the end of the frame, so a caller on the stack is never left dangling.
void DestroyImmediate(Object* object);
// Moves the root of the object's hierarchy out of scene lifetime.
void DontDestroyOnLoad(Object* object);

}  // namespace engine
