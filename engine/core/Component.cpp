#include "engine/core/Component.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

void Behaviour::SetEnabled(bool value) {
  if (_enabled == value) return;
  _enabled = value;
  OnEnabledChanged(value);
  auto* mb = dynamic_cast<MonoBehaviour*>(this);
  Engine* engine = Engine::Current();
  if (!mb || !engine || engine->LifecycleSuspended() || !IsAlive()) return;
  if (!gameObject() || !gameObject()->activeInHierarchy() || !mb->HasAwoken()) return;
  if (value) engine->NotifyActivated(mb);
  else engine->NotifyDeactivated(mb);
}

bool Behaviour::isActiveAndEnabled() const {
  return _enabled && gameObject() && gameObject()->activeInHierarchy() && IsAlive();
}

}  // namespace engine
