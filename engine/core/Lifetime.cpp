#include "engine/core/Lifetime.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectWorld.h"
#include "engine/core/SceneData.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

void Bury(std::unique_ptr<Object> object) {
  if (ObjectWorld* world = ObjectWorld::Current()) world->Bury(std::move(object));
  // Without an engine nothing can be on a frame's stack: free at once.
}

// Calls `f` once on every live behaviour of `go`, including behaviours added meanwhile. By
// reference, not by position: a callback may destroy a sibling, which shifts the list.
template <typename F>
void ForEachBehaviourOnce(GameObject* go, F&& f) {
  std::vector<const MonoBehaviour*> visited;
  for (;;) {
    std::vector<Ref<MonoBehaviour>> batch;
    for (const auto& c : go->Components())
      if (auto* mb = dynamic_cast<MonoBehaviour*>(c.get()); mb && mb->IsAlive())
        if (std::find(visited.begin(), visited.end(), mb) == visited.end()) batch.emplace_back(mb);
    if (batch.empty()) return;
    for (const Ref<MonoBehaviour>& ref : batch) {
      visited.push_back(ref.Get());
      if (MonoBehaviour* mb = ref.Get()) f(mb);
    }
  }
}

void RunDestroyCallbacks(GameObject* go, ObjectWorld* world) {
  if (!world) return;
  ForEachBehaviourOnce(go, [world](MonoBehaviour* mb) { world->NotifyDeactivated(mb); });
  ForEachBehaviourOnce(go, [world](MonoBehaviour* mb) { world->NotifyDestroyed(mb); });
}

}  // namespace

// Friend access to the object model lives in one helper.
class SceneLoader;
struct LifetimeAccess {
  static void DestroyGameObjectNow(GameObject* go);
  static void DestroyComponentNow(Component* c);
};

void LifetimeAccess::DestroyGameObjectNow(GameObject* go) {
  if (!go || !go->IsAlive()) return;
  ObjectWorld* world = ObjectWorld::Current();
  std::vector<Transform*> children = go->transform()->Children();
  for (Transform* child : children)
    if (child->IsAlive()) DestroyGameObjectNow(child->gameObject());
  if (!go->IsAlive()) return;  // a callback of a child destroyed it already
  RunDestroyCallbacks(go, world);
  if (!go->IsAlive()) return;
  // Children attached by those callbacks go too, rather than keep a parent that is about to be freed.
  children = go->transform()->Children();
  for (Transform* child : children)
    if (child->IsAlive()) DestroyGameObjectNow(child->gameObject());
  if (!go->IsAlive()) return;
  for (auto& c : go->Components()) c->MarkDestroyed();
  go->MarkDestroyed();
  go->transform()->SetParent(nullptr, false);
  SceneData* scene = go->_scene;  // a live object is always in its scene's record
  if (!scene) return;
  auto it =
      std::find_if(scene->objects.begin(), scene->objects.end(), [&](auto& o) { return o.get() == go; });
  if (it == scene->objects.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  scene->objects.erase(it);
  GameObject::NoteHierarchyChanged();
  Bury(std::move(owned));
}

void LifetimeAccess::DestroyComponentNow(Component* c) {
  if (!c || !c->IsAlive()) return;
  if (dynamic_cast<Transform*>(c)) {
    Log::Error("Can't destroy Transform component of '" + c->gameObject()->Name() +
               "'. If you want to destroy the game object, call Destroy on the game object instead.");
    return;
  }
  ObjectWorld* world = ObjectWorld::Current();
  if (auto* mb = dynamic_cast<MonoBehaviour*>(c); mb && world) {
    world->NotifyDeactivated(mb);
    world->NotifyDestroyed(mb);
  }
  if (!c->IsAlive()) return;
  c->MarkDestroyed();
  if (std::unique_ptr<Component> owned = c->gameObject()->Detach(c)) Bury(std::move(owned));
}

void Destroy(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (ObjectWorld* world = ObjectWorld::Current()) {
    world->QueueDestroy(object);
  } else {
    DestroyImmediate(object);
  }
}

void DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(object))
    LifetimeAccess::DestroyGameObjectNow(go);
  else if (auto* c = dynamic_cast<Component*>(object))
    LifetimeAccess::DestroyComponentNow(c);
  else
    object->MarkDestroyed();  // assets: references read empty; the resource cache frees them
}

void DontDestroyOnLoad(Object* object) {
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
  if (!go || !go->IsAlive()) return;
  if (ObjectWorld* world = ObjectWorld::Current())
    go->transform()->root()->gameObject()->MoveHierarchyTo(world->PersistentScene());
}

}  // namespace engine
