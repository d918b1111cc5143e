#pragma once
// What a pointer-area handler learns about one pointer event. Positions are window pixels with the
// origin at the bottom-left corner, y up (as engine::Input reports them).
#include "engine/math/Vector.h"

namespace engine {

class EventSystem;

struct PointerEventData {
  explicit PointerEventData(EventSystem* system = nullptr) : eventSystem(system) {}

  EventSystem* eventSystem;  // the dispatcher current when the event was made; may be null
  int pointerId = 0;         // 0..2 a mouse button, Input::TouchPointerId(fingerId) for a finger
  Vector2 position{};        // where the pointer is now
  Vector2 pressPosition{};   // where its press began
  Vector2 delta{};           // movement since this pointer's previous event
};

}  // namespace engine
