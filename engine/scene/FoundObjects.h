#pragma once
// The components of one type in the loaded scenes, found once and kept: what a per-frame reader
// (an autoplayer, a readout) holds instead of searching every scene each frame. The list is
// searched again only after the hierarchy changed (GameObject::HierarchyVersion: an object or
// component made, destroyed or moved between scenes); in between, each read skips what died or is
// inactive now, so it answers as FindObjectsByType / FindFirstObjectByType would, in the same order.
// Owns nothing; the components stay the scenes'.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene/Find.h"

namespace engine {

template <typename T>
class FoundObjects {
 public:
  // Calls visit(T*) for each live component whose object is active in the hierarchy (or every live
  // one with FindInactive::Include), in scene and creation order, until visit returns false.
  template <typename F>
  void ForEach(F&& visit, FindInactive inactive = FindInactive::Exclude) {
    Refresh();
    for (const Ref<T>& ref : _found) {
      T* t = ref.Get();
      if (!t) continue;
      GameObject* go = t->gameObject();
      if (!go || !go->IsAlive()) continue;
      if (inactive == FindInactive::Exclude && !go->activeInHierarchy()) continue;
      if (!visit(t)) return;
    }
  }

  [[nodiscard]] T* First(FindInactive inactive = FindInactive::Exclude) {
    T* found = nullptr;
    ForEach(
        [&](T* t) {
          found = t;
          return false;
        },
        inactive);
    return found;
  }

  // Forgets the list, so the next read searches again.
  void Invalidate() { _version = 0; }

 private:
  void Refresh() {
    const uint64_t now = GameObject::HierarchyVersion();
    if (now == _version) return;
    _found.clear();
    ForEachLoaded<T>(FindInactive::Include, [&](T* t) {
      _found.emplace_back(t);
      return true;
    });
    _version = now;
  }

  std::vector<Ref<T>> _found;
  uint64_t _version = 0;  // the hierarchy version _found was searched at; 0: never
};

}  // namespace engine
