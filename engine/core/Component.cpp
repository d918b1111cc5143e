/*
 * Links components to their object and gives behaviours an enabled switch. A change sets the flag
 * and moves the arrangement version on before OnEnabledChanged runs, and the world is told last,
 * so callbacks see the new state.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectWorld.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
  return _gameObject ? _gameObject->transform() : nullptr;
}

void Behaviour::SetEnabled(bool value) {
  if (_enabled == value) return;
  _enabled = value;
  GameObject::NoteArrangementChanged();
  OnEnabledChanged(value);
  auto* mb = dynamic_cast<MonoBehaviour*>(this);
  ObjectWorld* world = ObjectWorld::Current();
  if (!mb || !world || world->LifecycleSuspended() || !IsAlive()) return;
  // On an inactive object just the flag changes here; RefreshHierarchyActive notifies the world
  // once the object becomes active.
  if (!gameObject() || !gameObject()->activeInHierarchy() || !mb->HasAwoken()) return;
  if (value)
    world->NotifyActivated(mb);
  else
    world->NotifyDeactivated(mb);
}

void Behaviour::SetEnabledSilently(bool value) {
  if (_enabled == value) return;
  _enabled = value;
  GameObject::NoteArrangementChanged();
}

bool Behaviour::isActiveAndEnabled() const {
  return _enabled && gameObject() && gameObject()->activeInHierarchy() && IsAlive();
}

}  // namespace engine
