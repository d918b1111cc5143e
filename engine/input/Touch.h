#pragma once
// One finger on the screen as a frame sees it (see Input::GetTouch).
#include <cstdint>

#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase : uint8_t {
  Began,       // the finger touched down since the last frame
  Moved,       // it moved since the last frame
  Stationary,  // held without moving
  Ended,       // lifted since the last frame; reported for one frame
  Canceled,    // the system took the touch away (the browser's touchcancel); reported for one frame
};

struct Touch {
  int fingerId = -1;        // 0..Input::kMaxTouches-1, the lowest free when the finger touched down
  Vector2 position{};       // screen pixels, origin bottom-left, y up
  Vector2 deltaPosition{};  // movement since the last frame (zero in the frame it began)
  Vector2 pressPosition{};  // where the finger touched down
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
