#pragma once
// Finding components in the loaded scenes (the persistent scene included), in scene and creation
// order. Templates loaded as assets are never found.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneData.h"
#include "engine/scene/SceneManager.h"

namespace engine {

enum class FindInactive { Exclude = 0, Include = 1 };

template <typename T, typename F>
bool ForEachLoaded(FindInactive inactive, F&& visit) {
  // Slots are re-read each step: a visitor may load or create scenes, and nothing is allocated.
  for (size_t slot = 0; slot < SceneManager::LoadedSceneSlots(); ++slot) {
    SceneData* scene = SceneManager::LoadedSceneSlot(slot);
    if (!scene) continue;
    for (size_t i = 0; i < scene->objects.size(); ++i) {
      GameObject* go = scene->objects[i].get();
      if (!go->IsAlive()) continue;
      if (inactive == FindInactive::Exclude && !go->activeInHierarchy()) continue;
      for (auto& c : go->Components())
        if (c->IsAlive())
          if (auto* t = FastCast<T>(c.get()))
            if (!visit(t)) return false;
    }
  }
  return true;
}

template <typename T>
T* FindFirstObjectByType(FindInactive inactive = FindInactive::Exclude) {
  T* found = nullptr;
  ForEachLoaded<T>(inactive, [&](T* t) {
    found = t;
    return false;
  });
  return found;
}

template <typename T>
std::vector<T*> FindObjectsByType(FindInactive inactive = FindInactive::Exclude) {
  std::vector<T*> out;
  ForEachLoaded<T>(inactive, [&](T* t) {
    out.push_back(t);
    return true;
  });
  return out;
}

}  // namespace engine
