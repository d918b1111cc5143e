#pragma once
// Copies of objects and templates. The copy lands in the parent's scene, or the active scene.
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace engine {

GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

namespace detail {
size_t ComponentIndex(const Component* component);
Component* ComponentAt(GameObject* object, size_t index);
}  // namespace detail

// Copies the component's whole object and returns the matching component of the copy.
template <typename T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent = nullptr) {
  if (!original || !original->IsAlive()) return nullptr;
  size_t index = detail::ComponentIndex(original);
  GameObject* copy = Instantiate(original->gameObject(), parent);
  return copy ? dynamic_cast<T*>(detail::ComponentAt(copy, index)) : nullptr;
}

}  // namespace engine
