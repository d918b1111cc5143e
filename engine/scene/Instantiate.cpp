/*
 * Copies objects by handing the original to SceneLoader::Clone with a destination scene: the
 * parent's, else the active one, else a new one. The component template in the header pairs the
 * two detail functions around such a copy. ComponentIndex finds a position on the original and
 * ComponentAt looks it up on the copy, so both have to count by the same rule.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/SceneData.h"
#include "engine/data/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {
SceneData& TargetScene(Transform* parent) {
  if (parent)
    if (SceneData* d = SceneManager::Data(parent->gameObject()->scene())) return *d;
  SceneData* active = SceneManager::Data(SceneManager::GetActiveScene());
  if (!active) active = SceneManager::Data(SceneManager::CreateScene("Untitled"));
  return *active;
}
}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) {
  return SceneLoader::Clone(original, TargetScene(parent), parent);
}

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  GameObject* copy = Instantiate(original, parent);
  if (copy) {
    copy->transform()->SetPosition(position);
    copy->transform()->SetRotation(rotation);
  }
  return copy;
}

size_t detail::ComponentIndex(const Component* component) {
  const auto& list = component->gameObject()->Components();
  size_t index = 0;
  for (const auto& c : list) {
    // Destroyed components take no number: in [destroyed, A, B], B has index 1.
    if (!c->IsAlive()) continue;
    if (c.get() == component) return index;
    ++index;
  }
  return 0;
}

Component* detail::ComponentAt(GameObject* object, size_t index) {
  size_t i = 0;
  for (const auto& c : object->Components()) {
    if (!c->IsAlive()) continue;
    if (i++ == index) return c.get();
  }
  return nullptr;
}

}  // namespace engine
