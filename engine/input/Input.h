#pragma once
// Keyboard keys, the mouse, the fingers on a touch screen and the primary pointer, polled per frame.
//
// Front-ends and tests inject events at any time; the engine calls BeginFrame once at the start of
// each frame, which makes the events since the last frame visible. Until then polling sees the last
// frame's picture, so every read within a frame agrees.
//
// Edges: each frame reports at most one change per key or button. A change that was undone within
// the same frame (a press and release between two frames) is reported on the next frame: Down this
// frame (GetKey true), Up the next. Presses beyond that within one frame are merged.
//
// Touches: backends report each finger under their own id (SDL's finger id, the browser's
// Touch.identifier) through InjectTouchBegan/Moved/Ended/Canceled; the engine gives it a fingerId,
// the lowest of 0..kMaxTouches-1 not in use, kept until its end has been reported. Each frame
// reports every finger once (GetTouch), with the same edge rule: a finger that touched down and
// lifted between two frames is Began in one frame and Ended in the next.
//
// The primary pointer is the mouse or, while the mouse's primary button is free, the first finger
// to touch down: button 0 and MousePosition follow that finger until it lifts, so code that polls
// the primary pointer works the same with a mouse and a touch screen. Further fingers are pointers
// of their own (pointer events, touches) but never the primary one.
//
// Pointer events (PointerEventsThisFrame) carry one entry per button change, move and finger
// change, in arrival order, each with its pointer id: 0..2 for the mouse buttons, -1 for a mouse
// move (it moves every held mouse button), TouchPointerId(fingerId) for a finger.
//
// Pointer capture: an owner that covers the screen (a full-screen ad) takes the pointer with
// CapturePointer. From then until the end of the frame in which it releases it (or is destroyed, or,
// for a scene object, is no longer active in the hierarchy),
// polling reads the buttons as not pressed and the touches as none, and a press or finger seen in
// such a frame stays hidden until it has ended, so neither the tap that closes the owner nor its
// release reaches anyone who polls. The pointer events are not filtered: the UI router hit-tests
// them and the owner's own controls are on top. One owner at a time; a later capture replaces it.
//
// Positions are screen pixels with the origin at the bottom-left corner, y up; front-ends whose
// window origin is top-left flip y before injecting. Polling never allocates. Each engine starts
// with nothing held, no events and no observer; with no engine running, reads see exactly that and
// injections are dropped with an error. Main thread only.
#include <cstdint>
#include <functional>
#include <span>

#include "engine/input/InjectedInput.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector.h"

namespace engine {

class Object;

struct PointerEvent {
  // Cancel: a finger the system took away; it ends its press like Up, but clicks nothing.
  enum Kind { Down, Move, Up, Cancel } kind;
  int button;  // 0 primary, 1 secondary, 2 middle; a finger presses 0; -1 for Move
  Vector2 position;
  int pointerId;  // see the top of this file
};

class Input {
 public:
  static constexpr int kMouseButtonCount = 3;
  static constexpr int kMaxTouches = 10;
  // Pointer ids: 0..2 the mouse buttons, then one per finger; kPointerIdCount ids in all.
  static constexpr int kMousePointerId = -1;
  static constexpr int kFirstTouchPointerId = kMouseButtonCount;
  static constexpr int kPointerIdCount = kFirstTouchPointerId + kMaxTouches;
  [[nodiscard]] static constexpr int TouchPointerId(int fingerId) { return kFirstTouchPointerId + fingerId; }
  [[nodiscard]] static constexpr bool IsTouchPointerId(int pointerId) {
    return pointerId >= kFirstTouchPointerId && pointerId < kPointerIdCount;
  }

  [[nodiscard]] static bool GetKey(KeyCode key);      // held this frame
  [[nodiscard]] static bool GetKeyDown(KeyCode key);  // pressed this frame
  [[nodiscard]] static bool GetKeyUp(KeyCode key);    // released this frame

  // Buttons 0..2; any other button reads as never pressed.
  [[nodiscard]] static bool GetMouseButton(int button);
  [[nodiscard]] static bool GetMouseButtonDown(int button);
  [[nodiscard]] static bool GetMouseButtonUp(int button);
  // The primary pointer's last known position as of this frame.
  [[nodiscard]] static Vector2 MousePosition();

  // The fingers this frame, in the order they touched down, including those whose end this frame
  // reports. The mouse is not a touch.
  [[nodiscard]] static int TouchCount();
  // 0 <= index < TouchCount(); any other index throws std::out_of_range.
  [[nodiscard]] static const Touch& GetTouch(int index);
  [[nodiscard]] static std::span<const Touch> Touches();

  // This frame's pointer events in the order they arrived. Valid until the next BeginFrame.
  [[nodiscard]] static std::span<const PointerEvent> PointerEventsThisFrame();

  // A press of a held key (auto-repeat) and a release of a free one change nothing.
  static void InjectKeyDown(KeyCode key);
  static void InjectKeyUp(KeyCode key);
  // Same rule for buttons; each also moves the pointer. Buttons outside 0..2 are refused with a warning.
  static void InjectPointerDown(int button, Vector2 position);
  static void InjectPointerUp(int button, Vector2 position);
  static void InjectPointerMove(Vector2 position);

  // A finger, under the backend's own id. A Began for a finger already down moves it; Moved, Ended
  // and Canceled for an id that is not down are ignored; an eleventh finger is refused with a warning.
  static void InjectTouchBegan(int64_t touchId, Vector2 position);
  static void InjectTouchMoved(int64_t touchId, Vector2 position);
  static void InjectTouchEnded(int64_t touchId, Vector2 position);
  static void InjectTouchCanceled(int64_t touchId, Vector2 position);

  // Recording: each Inject* call made from outside is told to the observer (one; an empty function
  // for none) before it takes effect, and Inject repeats such a call, so a replay feeds the engine
  // exactly what a session fed it.
  static void SetInjectionObserver(std::function<void(const InjectedInput&)> observer);
  static void Inject(const InjectedInput& input);

  // See the top of this file. Releasing with another owner than the capturing one changes nothing.
  static void CapturePointer(const Object* owner);
  static void ReleasePointer(const Object* owner);
  // The live owner holding the capture now, or null.
  [[nodiscard]] static const Object* PointerCaptureOwner();
  // Whether polling the pointer is blocked at this point of the frame.
  [[nodiscard]] static bool PointerBlocked();

  static void BeginFrame();
};

}  // namespace engine
