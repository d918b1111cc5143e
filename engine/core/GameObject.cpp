#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneManager.h"

namespace engine {

GameObject::GameObject() {
  auto t = std::make_unique<Transform>();
  _transform = t.get();
  _transform->_gameObject = this;
  _components.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go first (in reverse), while their object is still a valid owner.
  while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(std::string name) {
  return Create(std::move(name), SceneManager::GetActiveScene());
}

GameObject* GameObject::Create(std::string name, Scene scene) {
  SceneData* data = SceneManager::Data(scene);
  if (!data) {
    // No scene yet (a test, or code running before the first load): make one.
    data = SceneManager::Data(SceneManager::CreateScene("Untitled"));
  }
  std::unique_ptr<GameObject> go(new GameObject());
  go->SetName(std::move(name));
  go->_scene = data;
  GameObject* raw = go.get();
  data->objects.push_back(std::move(go));
  return raw;
}

Scene GameObject::scene() const {
  return Scene{_scene ? _scene->handle : 0};
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->_gameObject = this;
  _components.push_back(std::move(component));
  if (auto* mb = dynamic_cast<MonoBehaviour*>(raw)) {
    Engine* engine = Engine::Current();
    if (engine) {
      engine->RegisterBehaviour(mb);
      if (_activeInHierarchy && !engine->LifecycleSuspended()) engine->NotifyActivated(mb);
    }
  }
  return raw;
}

std::unique_ptr<Component> GameObject::Detach(Component* component) {
  auto it = std::find_if(_components.begin(), _components.end(),
                         [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
  if (it == _components.end()) return nullptr;
  std::unique_ptr<Component> out = std::move(*it);
  _components.erase(it);
  return out;
}

void GameObject::SetActive(bool value) {
  if (_activeSelf == value) return;
  _activeSelf = value;
  RefreshHierarchyActive();
}

void GameObject::SetTag(std::string tag) {
  if (tag.empty()) {
    Log::WarningF("GameObject '{}': an empty tag is not a tag; it stays '{}'", Name(), _tag);
    return;
  }
  _tag = std::move(tag);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::WarningF("GameObject '{}': layer {} is not one of 0..{}; it stays {}", Name(), layer,
                  kLayerCount - 1, _layer);
    return;
  }
  _layer = layer;
}

void GameObject::OnParentChanged() {
  // A hierarchy lives in its root's scene, so that unloading a scene takes exactly its objects along
  // and never frees a child another scene's object still holds.
  Transform* parent = _transform->parent();
  SceneData* target = parent ? parent->gameObject()->_scene : nullptr;
  if (target && target != _scene) SceneManager::MoveHierarchy(this, *target);
  RefreshHierarchyActive();
}

void GameObject::RefreshHierarchyActive() {
  if (!IsAlive()) return;
  Transform* parent = _transform->parent();
  bool now = _activeSelf && (!parent || parent->gameObject()->_activeInHierarchy);
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  Engine* engine = Engine::Current();
  if (engine && !engine->LifecycleSuspended()) {
    // Index loop: a callback may add components to this object.
    for (size_t i = 0; i < _components.size() && IsAlive(); ++i) {
      auto* mb = dynamic_cast<MonoBehaviour*>(_components[i].get());
      if (!mb || !mb->IsAlive()) continue;
      if (now)
        engine->NotifyActivated(mb);
      else
        engine->NotifyDeactivated(mb);
      // A callback flipped the state back; its own refresh has brought components and children in line.
      if (_activeInHierarchy != now) return;
    }
  }
  if (!IsAlive() || _activeInHierarchy != now) return;
  std::vector<Transform*> children = _transform->Children();
  for (Transform* child : children)
    if (child->IsAlive()) child->gameObject()->RefreshHierarchyActive();
}

}  // namespace engine
