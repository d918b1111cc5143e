#pragma once
// One call of an Input::Inject* operation, as a recording keeps it and a replay repeats it.
#include <cstdint>

#include "engine/math/Vector.h"

namespace engine {

struct InjectedInput {
  enum class Kind : uint8_t {
    KeyDown,
    KeyUp,
    PointerDown,
    PointerUp,
    PointerMove,
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCanceled,
  };
  Kind kind = Kind::PointerMove;
  int code = 0;         // the key code of key calls, the button of pointer down and up
  int64_t touchId = 0;  // the backend's finger id of touch calls
  Vector2 position{};   // of pointer and touch calls

  bool operator==(const InjectedInput&) const = default;
};

}  // namespace engine
