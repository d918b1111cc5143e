/*
 * Builds game objects, owns their components and keeps scene membership and activation in line
 * with the hierarchy. Objects are owned by their scene's record, and a new parent may move a whole
 * subtree to another record. Activation is worked out from an object's own flag and its parent's
 * state, then passed down to the children, with the world notified on the way. Two global counters
 * move on with such changes so that cached lists can tell they are stale.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/core/ObjectWorld.h"
#include "engine/core/SceneData.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
// Relaxed order is enough for these counters: they are just compared for a change and publish no
// other data.
std::atomic<uint64_t> g_hierarchyVersion{1};
std::atomic<uint64_t> g_arrangementVersion{1};
}  // namespace

uint64_t GameObject::HierarchyVersion() {
  return g_hierarchyVersion.load(std::memory_order_relaxed);
}
void GameObject::NoteHierarchyChanged() {
  g_hierarchyVersion.fetch_add(1, std::memory_order_relaxed);
  // Every hierarchy change counts as an arrangement change too, but not the other way round.
  NoteArrangementChanged();
}
uint64_t GameObject::ArrangementVersion() {
  return g_arrangementVersion.load(std::memory_order_relaxed);
}
void GameObject::NoteArrangementChanged() {
  g_arrangementVersion.fetch_add(1, std::memory_order_relaxed);
}

GameObject::GameObject() {
  auto t = std::make_unique<Transform>();
  _transform = t.get();
  _transform->_gameObject = this;
  // The transform takes the first slot, so the destructor, which pops from the back, destroys it
  // last and the other components can still reach it while they go.
  _components.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go first (in reverse), while their object is still a valid owner.
  while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(std::string name) {
  return Create(std::move(name), Scene{});
}

GameObject* GameObject::Create(std::string name, Scene scene) {
  ObjectWorld* world = ObjectWorld::Current();
  if (!world)
    throw std::logic_error("GameObject::Create(\"" + name +
                           "\"): no engine is running; make the Engine first");
  SceneData& data = world->SceneForNewObject(scene);
  // Not make_unique, which cannot call the private constructor.
  std::unique_ptr<GameObject> go(new GameObject());
  go->SetName(std::move(name));
  go->_scene = &data;
  GameObject* raw = go.get();
  data.objects.push_back(std::move(go));
  NoteHierarchyChanged();
  return raw;
}

Scene GameObject::scene() const {
  return Scene{_scene ? _scene->handle : 0};
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->_gameObject = this;
  _components.push_back(std::move(component));
  NoteHierarchyChanged();
  if (auto* mb = dynamic_cast<MonoBehaviour*>(raw)) {
    if (ObjectWorld* world = ObjectWorld::Current()) {
      // Registered even when the object is inactive or the lifecycle is suspended; activation is a
      // separate step. It comes last because its callbacks may use the owner and the component
      // list, which must be complete by then.
      world->RegisterBehaviour(mb);
      if (_activeInHierarchy && !world->LifecycleSuspended()) world->NotifyActivated(mb);
    }
  }
  return raw;
}

// Hands ownership to the caller, or gives null when the component is not on this object. No
// lifecycle callback is run from here.
std::unique_ptr<Component> GameObject::Detach(Component* component) {
  auto it = std::find_if(_components.begin(), _components.end(),
                         [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
  if (it == _components.end()) return nullptr;
  std::unique_ptr<Component> out = std::move(*it);
  _components.erase(it);
  NoteHierarchyChanged();
  return out;
}

void GameObject::SetActive(bool value) {
  if (_activeSelf == value) return;
  _activeSelf = value;
  // Below an inactive parent this changes nothing further: the own flag is kept and takes effect
  // when the parent becomes active.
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
  // An object that becomes a root has no parent to follow and stays in its present scene.
  SceneData* target = parent ? parent->gameObject()->_scene : nullptr;
  if (target && target != _scene) MoveHierarchyTo(*target);
  NoteArrangementChanged();  // the children's order changed
  RefreshHierarchyActive();
}

void GameObject::MoveHierarchyTo(SceneData& target) {
  // Gathers the subtree level by level before anything moves: A with children B and C, and D under
  // B, gives A, B, C, D. The loop goes by index because the vector grows under it.
  std::vector<GameObject*> hierarchy{this};
  for (size_t i = 0; i < hierarchy.size(); ++i)
    for (Transform* c : hierarchy[i]->transform()->Children()) hierarchy.push_back(c->gameObject());
  for (GameObject* go : hierarchy) {
    SceneData* from = go->_scene;
    if (!from || from == &target) continue;
    auto it =
        std::find_if(from->objects.begin(), from->objects.end(), [&](auto& o) { return o.get() == go; });
    if (it == from->objects.end()) continue;
    // The two vectors differ, as the check above skips objects already in the target, so this push
    // leaves `it` valid for the erase.
    target.objects.push_back(std::move(*it));
    from->objects.erase(it);
    NoteHierarchyChanged();
    go->_scene = &target;
  }
}

void GameObject::RefreshHierarchyActive() {
  if (!IsAlive()) return;
  Transform* parent = _transform->parent();
  bool now = _activeSelf && (!parent || parent->gameObject()->_activeInHierarchy);
  // Children depend on this object through this value alone, so when it stays the same the whole
  // subtree can be skipped.
  if (now == _activeInHierarchy) return;
  // Stored before any notification: callbacks read it, the children's refresh builds on it, and
  // the loop below compares against it to notice a nested change.
  _activeInHierarchy = now;
  NoteArrangementChanged();
  ObjectWorld* world = ObjectWorld::Current();
  if (world && !world->LifecycleSuspended()) {
    // Index loop: a callback may add components to this object.
    for (size_t i = 0; i < _components.size() && IsAlive(); ++i) {
      auto* mb = dynamic_cast<MonoBehaviour*>(_components[i].get());
      if (!mb || !mb->IsAlive()) continue;
      if (now)
        world->NotifyActivated(mb);
      else
        world->NotifyDeactivated(mb);
      // A callback flipped the state back; its own refresh has brought components and children in line.
      if (_activeInHierarchy != now) return;
    }
  }
  // Also covers a suspended lifecycle, where the loop is skipped but the children's states must
  // still follow.
  if (!IsAlive() || _activeInHierarchy != now) return;
  // A copy, since the callbacks run by a child's refresh may re-parent objects and change the list
  // being walked.
  std::vector<Transform*> children = _transform->Children();
  for (Transform* child : children)
    if (child->IsAlive()) child->gameObject()->RefreshHierarchyActive();
}

}  // namespace engine
