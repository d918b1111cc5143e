#pragma once
// The keyboard, mouse and touch state of one run, held by the engine's context
// (engine/EngineContext.h); Input reads and writes it. Engine-internal.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/InjectedInput.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector.h"

namespace engine {

// One row of switches (keys or buttons): the live state the injected events built, and the states
// reported for this frame and the last.
template <size_t N>
struct Switches {
  std::array<bool, N> live{};      // as of the last injected event
  std::array<bool, N> changed{};   // some event changed `live` since the last frame began
  std::array<bool, N> current{};   // reported this frame
  std::array<bool, N> previous{};  // reported last frame

  // False when the event changes nothing (a repeat).
  bool Set(size_t i, bool down) {
    if (live[i] == down) return false;
    live[i] = down;
    changed[i] = true;
    return true;
  }

  void BeginFrame() {
    previous = current;
    // One change per frame: if anything happened, flip; a state undone since then shows next frame.
    for (size_t i = 0; i < N; ++i) current[i] = changed[i] ? !previous[i] : live[i];
    changed.fill(false);
  }

  bool Held(size_t i) const { return current[i]; }
  bool Down(size_t i) const { return current[i] && !previous[i]; }
  bool Up(size_t i) const { return !current[i] && previous[i]; }
};

// One finger, from its touch-down until the frame after the one that reported its end.
struct TouchSlot {
  bool used = false;      // the finger holds this fingerId
  bool down = false;      // still on the screen, as of the last injected event
  bool canceled = false;  // it ended by a cancel
  bool reportedBegan = false;
  bool reportedEnd = false;  // its end was reported: the fingerId is free from the next frame on
  bool primary = false;      // drives button 0 and the pointer position
  bool captured = false;     // seen while the pointer was captured: hidden from polling until it ends
  int64_t touchId = 0;       // the backend's id
  uint64_t order = 0;        // touch-down order, for the frame's list
  Vector2 livePosition;
  Vector2 framePosition;
  Vector2 pressPosition;
};

struct InputState {
  Switches<kKeyCodeCount> keys;
  Switches<Input::kMouseButtonCount> buttons;
  Vector2 livePosition;
  Vector2 framePosition;
  std::array<TouchSlot, Input::kMaxTouches> touchSlots;
  uint64_t touchOrder = 0;
  // Fixed capacity: the frame's touches never allocate.
  std::array<Touch, Input::kMaxTouches> frameTouches;
  int frameTouchCount = 0;
  // Swapped each frame; both keep their capacity, so a steady stream of events stops allocating.
  std::vector<PointerEvent> pendingEvents;
  std::vector<PointerEvent> frameEvents;
  std::function<void(const InjectedInput&)> observer;
  // Pointer capture (see Input.h): the owner, whether this frame has been blocked at any point, and
  // the buttons whose press was seen while blocked (hidden until the frame after their release).
  Ref<Object> captureOwner;
  bool blockedThisFrame = false;
  std::array<bool, Input::kMouseButtonCount> capturedButtons{};
  int injecting = 0;  // depth of Inject* calls: one injection may make another
};

}  // namespace engine
