/*
 * Turns the frame's pointer events into calls on buttons and pointer areas. Route picks one
 * element list and one scaler for all the events, then passes each to OnDown, OnMove, OnUp or
 * Cancel. These share the press slots in the engine's UiState, indexed by pointer id: OnDown fills
 * a slot, OnMove advances its last position, and OnUp or Cancel empties it. User code runs through
 * Deliver and may change state, so input permission is asked again between events and before a
 * click.
 */
#include "engine/ui/UiRouter.h"

#include <algorithm>
#include <span>

#include "engine/Engine.h"
#include "engine/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/UiElementList.h"
#include "engine/ui/UiScaler.h"

namespace engine {
namespace {

using Press = UiPress;

UiState* State() {
  EngineContext* context = CurrentContext();
  return context ? &context->ui : nullptr;
}

template <typename F>
void Deliver(MonoBehaviour* target, const char* what, F&& f) {
  // A running engine guards the call itself; without one, standard exceptions are caught here so
  // that the remaining events are still routed.
  if (Engine* engine = Engine::Current()) {
    engine->SafeCall(target, what, std::forward<F>(f));
    return;
  }
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(fmt::format("Exception in {} of '{}': {}", what,
                           target->gameObject() ? target->gameObject()->Name() : std::string(), e.what()));
  }
}

PointerEventData MakeData(const Press& press, int pointerId, Vector2 position) {
  PointerEventData data(EventSystem::current());
  data.pointerId = pointerId;
  data.position = position;
  data.pressPosition = press.pressPosition;
  // Measured from the press's last position, so callers must build the data before they advance
  // it.
  data.delta = position - press.lastPosition;
  return data;
}

// What the player saw: the list drawn last, or, without one, the interface as it is now.
const UiElementList& ListForInput(UiState& s) {
  if (const UiElementList* drawn = UiElementList::LastDrawn()) return *drawn;
  s.routed.Refresh();
  return s.routed;
}

GameObject* HandlerAtReference(const UiElementList& list, Vector2 reference) {
  const UiElement* hit = list.HitTest(reference);
  // The topmost covering control decides: if neither it nor an ancestor handles input, the result
  // is null and nothing beneath is tried.
  return hit ? UiElementList::HandlerFor(hit->object) : nullptr;
}

// Ends a press without a click; its area still hears the end.
void Cancel(Press& press, int pointerId) {
  Press ended = press;
  // Emptied before the handler runs, so the handler finds the press already over; the data comes
  // from the copy, with a delta of zero.
  press = Press{};
  if (PointerArea* area = ended.area.Get(); area && area->isActiveAndEnabled()) {
    PointerEventData data = MakeData(ended, pointerId, ended.lastPosition);
    Deliver(area, "OnPointerUp", [&] { area->OnPointerUp(data); });
  }
}

void OnDown(UiState& s, const UiElementList& list, int id, Vector2 position, const UiScaler& scaler) {
  Press& press = s.presses[static_cast<size_t>(id)];
  // A second press without a release between them ends the first, so its area still gets
  // OnPointerUp.
  if (press.active) Cancel(press, id);
  GameObject* handler = HandlerAtReference(list, scaler.ScreenToReference(position));
  // The slot stays inactive, so sliding from empty space onto a button and releasing there does
  // not click.
  if (!handler) return;
  press.active = true;
  press.handler = Ref<GameObject>(handler);
  press.pressPosition = press.lastPosition = position;
  // The mouse clicks with its primary button only; any finger clicks.
  const bool clicks = id == 0 || Input::IsTouchPointerId(id);
  // Button and area are looked up independently: an object with both gets the area's callbacks and
  // the click.
  if (auto* button = handler->GetComponent<Button>(); button && clicks && button->IsInteractable())
    press.button = Ref<Button>(button);
  if (auto* area = handler->GetComponent<PointerArea>(); area && area->IsInteractable()) {
    press.area = Ref<PointerArea>(area);
    PointerEventData data = MakeData(press, id, position);
    Deliver(area, "OnPointerDown", [&] { area->OnPointerDown(data); });
  }
}

// A mouse move (pointer id -1) moves every mouse button held; a finger's moves only its own press.
void OnMove(UiState& s, int pointerId, Vector2 position) {
  auto& presses = s.presses;
  // Pointer id -1 covers every mouse button slot from 0; finger id 5 would cover only slot 5.
  const size_t first = pointerId < 0 ? 0 : static_cast<size_t>(pointerId);
  const size_t last = pointerId < 0 ? Input::kMouseButtonCount : first + 1;
  for (size_t id = first; id < last; ++id) {
    Press& press = presses[id];
    // An unchanged position is skipped, so areas get no OnDrag with a zero delta.
    if (!press.active || position == press.lastPosition) continue;
    PointerEventData data = MakeData(press, static_cast<int>(id), position);
    // Comes after MakeData: moving from x 10 to 14 and then 15 reports deltas 4 and 1.
    press.lastPosition = position;
    if (PointerArea* area = press.area.Get(); area && area->isActiveAndEnabled())
      Deliver(area, "OnDrag", [&] { area->OnDrag(data); });
  }
}

void OnUp(UiState& s, const UiElementList& list, int id, Vector2 position, const UiScaler& scaler) {
  Press& live = s.presses[static_cast<size_t>(id)];
  if (!live.active) return;
  // The rest works on a copy, since the slot is cleared before any handler is called.
  Press press = live;
  live = Press{};
  if (PointerArea* area = press.area.Get(); area && area->isActiveAndEnabled()) {
    PointerEventData data = MakeData(press, id, position);
    Deliver(area, "OnPointerUp", [&] { area->OnPointerUp(data); });
  }
  Button* button = press.button.Get();
  // Asked after OnPointerUp, whose handler may have switched input off.
  if (!button || !EventSystem::InputAllowed()) return;
  // Handler objects are compared, not the controls hit, so pressing a button's label and releasing
  // on its background still clicks.
  if (HandlerAtReference(list, scaler.ScreenToReference(position)) != press.handler.Get()) return;
  Deliver(button, "onClick", [&] { button->Click(); });
}

}  // namespace

void UiRouter::Route() {
  UiState* state = State();
  if (!state) return;
  UiState& s = *state;
  auto& presses = s.presses;
  auto cancelAll = [&] {
    for (size_t id = 0; id < presses.size(); ++id)
      if (presses[id].active) Cancel(presses[id], static_cast<int>(id));
  };
  std::span<const PointerEvent> events = Input::PointerEventsThisFrame();
  bool pressing = std::any_of(presses.begin(), presses.end(), [](const Press& p) { return p.active; });
  // Most frames have neither: they cost nothing, not even the dispatcher lookup.
  if (events.empty() && !pressing) return;
  // Comes before the check for empty events so that held presses end even in a frame where no
  // pointer moved.
  if (!EventSystem::InputAllowed()) {
    cancelAll();
    return;
  }
  if (events.empty()) return;
  const UiScaler scaler = UiScaler::FromScreen();
  const UiElementList& list = ListForInput(s);
  for (const PointerEvent& e : events) {
    // A handler may switch the dispatcher off; the rest of the frame's events then go nowhere.
    if (!EventSystem::InputAllowed()) {
      cancelAll();
      return;
    }
    // Ids index the press slots, so they are checked first. The mouse move id is negative and
    // fails this, which is why Move admits it separately.
    const bool validId = e.pointerId >= 0 && e.pointerId < Input::kPointerIdCount;
    switch (e.kind) {
      case PointerEvent::Down:
        if (validId) OnDown(s, list, e.pointerId, e.position, scaler);
        break;
      case PointerEvent::Move:
        if (validId || e.pointerId == Input::kMousePointerId) OnMove(s, e.pointerId, e.position);
        break;
      case PointerEvent::Up:
        if (validId) OnUp(s, list, e.pointerId, e.position, scaler);
        break;
      case PointerEvent::Cancel:
        if (validId && presses[static_cast<size_t>(e.pointerId)].active) {
          // Cancel reports the last position, so the event's own position is stored first.
          presses[static_cast<size_t>(e.pointerId)].lastPosition = e.position;
          Cancel(presses[static_cast<size_t>(e.pointerId)], e.pointerId);
        }
        break;
    }
  }
}

// Uses the same list choice and handler lookup as Route, so it may refresh the fallback list when
// none is drawn.
GameObject* UiRouter::HandlerAt(Vector2 screenPixels) {
  UiState* s = State();
  return s ? HandlerAtReference(ListForInput(*s), UiScaler::FromScreen().ScreenToReference(screenPixels))
           : nullptr;
}

}  // namespace engine
