/*
 * Keeps one current dispatcher per running engine, as a reference in the engine's context. Awake,
 * SetCurrent or a search in current() fills it, and OnDestroy empties it.
 */
#include "engine/ui/EventSystem.h"

#include "engine/EngineContext.h"
#include "engine/scene/Find.h"

namespace engine {
namespace {

// The running engine's dispatcher reference; null with no engine running.
Ref<EventSystem>* Current() {
  EngineContext* context = CurrentContext();
  return context ? &context->ui.eventSystem : nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
  Ref<EventSystem>* current = Current();
  if (!current) return nullptr;
  // The enabled state is not checked, so a disabled dispatcher is still returned and InputAllowed
  // can say no.
  if (EventSystem* es = current->Get()) return es;
  EventSystem* found = FindFirstObjectByType<EventSystem>(FindInactive::Exclude);
  *current = Ref<EventSystem>(found);
  return found;
}

void EventSystem::SetCurrent(EventSystem* system) {
  if (Ref<EventSystem>* current = Current()) *current = Ref<EventSystem>(system);
}

bool EventSystem::InputAllowed() {
  EventSystem* es = current();
  return !es || es->isActiveAndEnabled();
}

void EventSystem::Awake() {
  Ref<EventSystem>* current = Current();
  // Only an empty slot is taken; later dispatchers do not displace the first.
  if (current && !*current) *current = Ref<EventSystem>(this);
}

void EventSystem::OnDestroy() {
  Ref<EventSystem>* current = Current();
  // Another dispatcher's destruction leaves the current one alone.
  if (current && *current == this) current->Reset();
}

}  // namespace engine
