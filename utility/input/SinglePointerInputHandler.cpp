/*
 * Filters pointer events down to one followed pointer, using _pointerId as the only state. A press
 * claims it, drags must match it and a release or disabling clears it.
 */
#include "utility/input/SinglePointerInputHandler.h"

#include "engine/ui/EventSystem.h"

namespace Vantro::Common::Input {

void SinglePointerInputHandler::OnPointerDown(const engine::PointerEventData& eventData) {
  if (Input()) return;  // another pointer is followed
  // Set before the hook runs, so Input() is already true inside OnSinglePointerDown.
  _pointerId = eventData.pointerId;
  OnSinglePointerDown(eventData);
}

void SinglePointerInputHandler::OnDrag(const engine::PointerEventData& eventData) {
  if (Input() && eventData.pointerId == _pointerId) OnSinglePointerDrag(eventData);
}

void SinglePointerInputHandler::OnPointerUp(const engine::PointerEventData& eventData) {
  if (!Input() || eventData.pointerId != _pointerId) return;
  // Cleared before the hook, so if the hook disables this component, OnDisable finds no press and
  // does not end it twice.
  _pointerId = NullPointerID;
  OnSinglePointerUp(eventData);
}

void SinglePointerInputHandler::OnDisable() {
  if (!Input()) return;
  engine::PointerEventData ending(engine::EventSystem::current());
  // OnPointerUp ignores an event whose id differs from the followed one, so the id must be copied
  // in.
  ending.pointerId = _pointerId;
  OnPointerUp(ending);
}

}  // namespace Vantro::Common::Input
