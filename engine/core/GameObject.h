#pragma once
// A named node of a scene: a transform, any number of components, an active flag.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeTest.h"

namespace engine {

struct SceneData;
struct LifetimeAccess;

class GameObject final : public Object {
 public:
  // Creates an empty object (with its transform) in the active scene, or in `scene`; with no scene
  // loaded, in a new empty one. std::logic_error when no engine is running.
  static GameObject* Create(std::string name = "GameObject");
  static GameObject* Create(std::string name, Scene scene);
  ~GameObject() override;

  [[nodiscard]] Transform* transform() const { return _transform; }
  [[nodiscard]] bool activeSelf() const { return _activeSelf; }
  [[nodiscard]] bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool value);
  [[nodiscard]] Scene scene() const;

  // A free-form label scripts look objects up by; "Untagged" unless set. An empty tag is refused
  // with a warning.
  [[nodiscard]] const std::string& tag() const { return _tag; }
  void SetTag(std::string tag);
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return _tag == tag; }
  // The layer, 0..31 (bit `layer` of a layer mask); 0 unless set. Other values are refused with a
  // warning.
  static constexpr int kLayerCount = 32;
  [[nodiscard]] int layer() const { return _layer; }
  void SetLayer(int layer);

  template <typename T>
  T* AddComponent() {
    auto component = std::make_unique<T>();
    ConfigureNewBehaviour(component.get());
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  // Attaches a component made elsewhere (the serializer); runs its creation callbacks.
  Component* Attach(std::unique_ptr<Component> component);

  template <typename T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (c->IsAlive())
        if (auto* t = FastCast<T>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
      if (c->IsAlive())
        if (auto* t = FastCast<T>(c.get())) out.push_back(t);
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // Moves on whenever an object joins, leaves or changes scene, or a component is attached or
  // detached: what a cached list of found components compares to know it is still whole.
  [[nodiscard]] static uint64_t HierarchyVersion();
  static void NoteHierarchyChanged();
  // Moves on with HierarchyVersion and whenever an object is re-parented or changes activation in
  // the hierarchy, a behaviour is enabled or disabled, a scene finishes loading, or a component
  // notes a change of how it is arranged or shown (a canvas's order, a canvas group's switches):
  // what a list built from the scenes' arrangement (the interface's element list) compares to know
  // it is still what a new build would give. Layout values a list reads directly are its own to
  // compare.
  [[nodiscard]] static uint64_t ArrangementVersion();
  static void NoteArrangementChanged();

  // Engine-internal: moves the records of this object and everything below it into `target`
  // (a hierarchy lives in one scene).
  void MoveHierarchyTo(SceneData& target);

 private:
  friend class Transform;
  friend class Engine;
  friend class SceneManager;
  friend class SceneLoader;
  friend class SceneLoaderAccess;
  friend struct LifetimeAccess;
  GameObject();
  void OnParentChanged();
  void RefreshHierarchyActive();
  std::unique_ptr<Component> Detach(Component* component);

  SceneData* _scene = nullptr;
  Transform* _transform = nullptr;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  std::string _tag = "Untagged";
  int _layer = 0;
  std::vector<std::unique_ptr<Component>> _components;
};

template <typename T>
T* Component::GetComponent() const {
  return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
template <typename T>
void Component::GetComponents(std::vector<T*>& out) const {
  if (_gameObject) _gameObject->GetComponents(out);
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (Transform* child : _transform->Children())
    if (T* found = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return;
  GetComponents(out);
  for (Transform* child : _transform->Children())
    child->gameObject()->GetComponentsInChildren(out, includeInactive);
}

}  // namespace engine
