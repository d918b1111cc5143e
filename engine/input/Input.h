#pragma once
// Keyboard keys and the primary pointer (mouse or first finger), polled per frame.
//
// Front-ends and tests inject events at any time; the engine calls BeginFrame once at the start of
// each frame, which makes the events since the last frame visible. Until then polling sees the last
// frame's picture, so every read within a frame agrees.
//
// Edges: each frame reports at most one change per key or button. A change that was undone within
// the same frame (a press and release between two frames) is reported on the next frame: Down this
// frame (GetKey true), Up the next. Presses beyond that within one frame are merged.
//
// Positions are screen pixels with the origin at the bottom-left corner, y up; front-ends whose
// window origin is top-left flip y before injecting. Polling never allocates. Main thread only.
#include <span>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

namespace engine {

struct PointerEvent {
  enum Kind { Down, Move, Up } kind;
  int button;  // 0 primary, 1 secondary, 2 middle; -1 for Move
  Vector2 position;
};

class Input {
 public:
  static constexpr int kMouseButtonCount = 3;

  [[nodiscard]] static bool GetKey(KeyCode key);      // held this frame
  [[nodiscard]] static bool GetKeyDown(KeyCode key);  // pressed this frame
  [[nodiscard]] static bool GetKeyUp(KeyCode key);    // released this frame

  // Buttons 0..2; any other button reads as never pressed.
  [[nodiscard]] static bool GetMouseButton(int button);
  [[nodiscard]] static bool GetMouseButtonDown(int button);
  [[nodiscard]] static bool GetMouseButtonUp(int button);
  // The pointer's last known position as of this frame.
  [[nodiscard]] static Vector2 MousePosition();
  // Touches held this frame: 1 while the primary button (the finger) is held, else 0.
  [[nodiscard]] static int TouchCount();

  // This frame's pointer events in the order they arrived. Valid until the next BeginFrame.
  [[nodiscard]] static std::span<const PointerEvent> PointerEventsThisFrame();

  // A press of a held key (auto-repeat) and a release of a free one change nothing.
  static void InjectKeyDown(KeyCode key);
  static void InjectKeyUp(KeyCode key);
  // Same rule for buttons; each also moves the pointer. Buttons outside 0..2 are refused with a warning.
  static void InjectPointerDown(int button, Vector2 position);
  static void InjectPointerUp(int button, Vector2 position);
  static void InjectPointerMove(Vector2 position);

  static void BeginFrame();

  // Tests: nothing held, no events, pointer at the origin.
  static void Reset();
};

}  // namespace engine
