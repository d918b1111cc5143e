#include "engine/ui/EventSystem.h"

#include "engine/scene/Find.h"

namespace engine {
namespace {

// A checked reference: reads as empty once the dispatcher is destroyed, also across engines.
Ref<EventSystem>& Current() {
  static Ref<EventSystem> current;
  return current;
}

}  // namespace

EventSystem* EventSystem::current() {
  if (EventSystem* es = Current().Get()) return es;
  EventSystem* found = FindFirstObjectByType<EventSystem>(FindInactive::Exclude);
  Current() = Ref<EventSystem>(found);
  return found;
}

void EventSystem::SetCurrent(EventSystem* system) {
  Current() = Ref<EventSystem>(system);
}

bool EventSystem::InputAllowed() {
  EventSystem* es = current();
  return !es || es->isActiveAndEnabled();
}

void EventSystem::Awake() {
  if (!Current()) Current() = Ref<EventSystem>(this);
}

void EventSystem::OnDestroy() {
  if (Current() == this) Current().Reset();
}

}  // namespace engine
