/*
 * Gathers injected keys, pointer and touch input as it arrives and hands it to the game as one
 * steady picture per frame. The Inject operations change live values and queue events in the
 * engine's InputState; BeginFrame turns these into the frame's values, which the query functions
 * read. Input injected after BeginFrame therefore shows up in the next frame. A pointer capture
 * hides buttons and touches from the queries, while keys, the pointer position and the event list
 * stay readable. An observer can be told of each outside injection, and Inject repeats such a
 * record.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// What input reads while no engine runs: nothing held, no touches, no events.
const InputState kNoEngine{};

const InputState& Read() {
  EngineContext* context = CurrentContext();
  return context ? context->input : kNoEngine;
}

// Null when no engine runs, after reporting the dropped call under the name `call`; callers have
// to test the result.
InputState* Write(std::string_view call) {
  EngineContext* context = CurrentContext();
  if (!context) DroppedWithoutEngine(call);
  return context ? &context->input : nullptr;
}

// Tells the observer of a call from outside, not of the calls one injection makes of another.
class Told {
 public:
  // The count rises before the observer runs, so injections that the observer makes itself are not
  // told either. The observer hears of a call before it takes effect, even one that is then
  // ignored, such as a press of an invalid button.
  explicit Told(InjectedInput input) {
    EngineContext* context = CurrentContext();
    _s = context ? &context->input : nullptr;
    if (_s && _s->injecting++ == 0 && _s->observer) _s->observer(input);
  }
  ~Told() {
    if (_s) --_s->injecting;
  }
  // A copy would lower the count a second time for a single injection.
  Told(const Told&) = delete;
  Told& operator=(const Told&) = delete;

 private:
  InputState* _s;
};

using Kind = InjectedInput::Kind;

size_t KeyIndex(KeyCode key) {
  return static_cast<size_t>(key);
}
// A code below zero turns into a huge size_t, so the one comparison refuses both ends of the
// range.
bool ValidKey(KeyCode key) {
  return KeyIndex(key) < kKeyCodeCount;
}
bool ValidButton(int button) {
  return button >= 0 && button < Input::kMouseButtonCount;
}

void InjectPointer(PointerEvent::Kind kind, int button, Vector2 position) {
  if (!ValidButton(button)) {
    Log::WarningF("Input: pointer button {} is not one of 0..{}; event ignored", button,
                  Input::kMouseButtonCount - 1);
    return;
  }
  InputState* s = Write(kind == PointerEvent::Down ? "Input.InjectPointerDown" : "Input.InjectPointerUp");
  if (!s) return;
  // The position is taken over even when the button does not change; only the event is left out
  // when Set returns false.
  s->livePosition = position;
  if (!s->buttons.Set(static_cast<size_t>(button), kind == PointerEvent::Down)) return;
  s->pendingEvents.push_back({kind, button, position, button});
}

// The slot of the finger `touchId` that is on the screen, or null.
TouchSlot* DownFinger(InputState& s, int64_t touchId) {
  // The `down` test matters because a lifted finger keeps its slot until its end has been
  // reported. The same touchId may land again before that, in another slot.
  for (TouchSlot& slot : s.touchSlots)
    if (slot.used && slot.down && slot.touchId == touchId) return &slot;
  return nullptr;
}

// The finger id is the slot's index, so the finger in the third slot has id 2. It stays the same
// while the finger holds the slot and is used again afterwards.
int FingerIdOf(const InputState& s, const TouchSlot& slot) {
  return static_cast<int>(&slot - s.touchSlots.data());
}

// The slot stays in use after the lift, so that BeginTouchFrame can still report the end.
void EndTouch(InputState& s, int64_t touchId, Vector2 position, bool canceled) {
  TouchSlot* slot = DownFinger(s, touchId);
  if (!slot) return;
  slot->down = false;
  slot->canceled = canceled;
  slot->livePosition = position;
  // The primary finger also acts as mouse button 0, so its end releases that button. No other
  // finger already on the screen takes over; only a new touch can become primary.
  if (slot->primary) {
    slot->primary = false;
    s.livePosition = position;
    s.buttons.Set(0, false);
  }
  s.pendingEvents.push_back({canceled ? PointerEvent::Cancel : PointerEvent::Up, 0, position,
                             Input::TouchPointerId(FingerIdOf(s, *slot))});
}

// `wasBlocked`: the last frame was blocked by a capture; the fingers it reported stay hidden.
void BeginTouchFrame(InputState& s, bool wasBlocked) {
  // Each finger gets one phase per frame, and its landing is reported before its end. A finger
  // that lands and lifts between two frames reads Began in the first, Ended in the second, and its
  // slot is cleared in the third.
  s.frameTouchCount = 0;
  for (TouchSlot& slot : s.touchSlots) {
    if (!slot.used) continue;
    if (slot.reportedEnd) {
      slot = TouchSlot{};
      continue;
    }
    // A finger that has landed since the last frame has not reported its begin yet, so it stays
    // visible. Once set, the mark lasts until the slot is reset, which hides the finger's end as
    // well.
    if (wasBlocked && slot.reportedBegan) slot.captured = true;
    Touch t;
    t.fingerId = FingerIdOf(s, slot);
    t.position = slot.livePosition;
    t.pressPosition = slot.pressPosition;
    if (!slot.reportedBegan) {
      slot.reportedBegan = true;
      t.phase = TouchPhase::Began;
    } else {
      // The movement since the last frame: from (10, 10) to (14, 10) gives (4, 0). A finger that
      // moved and lifted in the same frame reports its end, with this delta.
      t.deltaPosition = slot.livePosition - slot.framePosition;
      if (!slot.down) {
        slot.reportedEnd = true;
        t.phase = slot.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      } else {
        t.phase = slot.livePosition == slot.framePosition ? TouchPhase::Stationary : TouchPhase::Moved;
      }
    }
    // Captured fingers are advanced like the others and only left out of the list, so their slots
    // still reach the end and come free.
    slot.framePosition = slot.livePosition;
    if (!slot.captured) s.frameTouches[static_cast<size_t>(s.frameTouchCount++)] = t;
  }
  auto begin = s.frameTouches.begin(), end = begin + s.frameTouchCount;
  // Slot order is not landing order, because slots are used again. If the finger in slot 0 lifts
  // while slot 1 is held, a new finger may take slot 0 and still has to be listed after slot 1.
  std::sort(begin, end, [&s](const Touch& a, const Touch& b) {
    return s.touchSlots[static_cast<size_t>(a.fingerId)].order <
           s.touchSlots[static_cast<size_t>(b.fingerId)].order;
  });
}

// A button reads as free while the frame is blocked and while a press seen in a blocked frame lasts.
bool ButtonHidden(const InputState& s, int button) {
  // The index is not checked here, so callers test ValidButton first.
  return s.blockedThisFrame || s.capturedButtons[static_cast<size_t>(button)];
}

// The owner while it holds the capture: alive and, when it is a scene object, active in the hierarchy
// (a screen hidden without letting go lets go with it).
const Object* LiveOwner(const InputState& s) {
  // An owner that is not a GameObject is returned as it is, and so is null: the cast then gives
  // null and the hierarchy test is skipped.
  const Object* owner = s.captureOwner.Get();
  const auto* object = dynamic_cast<const GameObject*>(owner);
  return object && !object->activeInHierarchy() ? nullptr : owner;
}

int VisibleTouchCount(const InputState& s) {
  return s.blockedThisFrame ? 0 : s.frameTouchCount;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
  // The range test has to come first, as it keeps an invalid code from being used as an index.
  // Captures do not affect keys.
  return ValidKey(key) && Read().keys.Held(KeyIndex(key));
}
bool Input::GetKeyDown(KeyCode key) {
  return ValidKey(key) && Read().keys.Down(KeyIndex(key));
}
bool Input::GetKeyUp(KeyCode key) {
  return ValidKey(key) && Read().keys.Up(KeyIndex(key));
}

bool Input::GetMouseButton(int button) {
  const InputState& s = Read();
  return ValidButton(button) && !ButtonHidden(s, button) && s.buttons.Held(static_cast<size_t>(button));
}
bool Input::GetMouseButtonDown(int button) {
  const InputState& s = Read();
  return ValidButton(button) && !ButtonHidden(s, button) && s.buttons.Down(static_cast<size_t>(button));
}
bool Input::GetMouseButtonUp(int button) {
  const InputState& s = Read();
  return ValidButton(button) && !ButtonHidden(s, button) && s.buttons.Up(static_cast<size_t>(button));
}

Vector2 Input::MousePosition() {
  return Read().framePosition;
}
int Input::TouchCount() {
  return VisibleTouchCount(Read());
}

// In a blocked frame the count is 0, so every index throws. The reference points into the frame's
// list, which the next BeginFrame fills anew.
const Touch& Input::GetTouch(int index) {
  const InputState& s = Read();
  const int count = VisibleTouchCount(s);
  if (index < 0 || index >= count)
    throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) +
                            " is not below the touch count " + std::to_string(count));
  return s.frameTouches[static_cast<size_t>(index)];
}

std::span<const Touch> Input::Touches() {
  const InputState& s = Read();
  return {s.frameTouches.data(), static_cast<size_t>(VisibleTouchCount(s))};
}

// Not filtered by a capture: the events of a blocked frame are returned too. The span views a
// buffer that the next BeginFrame clears.
std::span<const PointerEvent> Input::PointerEventsThisFrame() {
  return Read().frameEvents;
}

void Input::InjectKeyDown(KeyCode key) {
  Told told({Kind::KeyDown, static_cast<int>(key)});
  InputState* s = Write("Input.InjectKeyDown");
  if (s && ValidKey(key)) s->keys.Set(KeyIndex(key), true);
}
void Input::InjectKeyUp(KeyCode key) {
  Told told({Kind::KeyUp, static_cast<int>(key)});
  InputState* s = Write("Input.InjectKeyUp");
  if (s && ValidKey(key)) s->keys.Set(KeyIndex(key), false);
}

void Input::InjectPointerDown(int button, Vector2 position) {
  Told told({Kind::PointerDown, button, 0, position});
  InjectPointer(PointerEvent::Down, button, position);
}
void Input::InjectPointerUp(int button, Vector2 position) {
  Told told({Kind::PointerUp, button, 0, position});
  InjectPointer(PointerEvent::Up, button, position);
}

void Input::InjectPointerMove(Vector2 position) {
  Told told({Kind::PointerMove, 0, 0, position});
  InputState* s = Write("Input.InjectPointerMove");
  if (!s) return;
  s->livePosition = position;
  // A move belongs to no button, hence -1.
  s->pendingEvents.push_back({PointerEvent::Move, -1, position, kMousePointerId});
}

void Input::InjectTouchBegan(int64_t touchId, Vector2 position) {
  Told told({Kind::TouchBegan, 0, touchId, position});
  InputState* state = Write("Input.InjectTouchBegan");
  if (!state) return;
  InputState& s = *state;
  // A second begin for a finger already down counts as a move. The observer hears only of the
  // begin, since the inner call is nested.
  if (DownFinger(s, touchId)) {
    InjectTouchMoved(touchId, position);
    return;
  }
  // A finger whose end this frame reports gives its id up already: the frame's list is a copy.
  auto free = std::find_if(s.touchSlots.begin(), s.touchSlots.end(),
                           [](const TouchSlot& t) { return !t.used || t.reportedEnd; });
  if (free == s.touchSlots.end()) {
    Log::WarningF("Input: more than {} fingers at once; touch {} ignored", kMaxTouches, touchId);
    return;
  }
  TouchSlot& slot = *free;
  // Clears the marks of the finger that held the slot before; a leftover reportedEnd would make
  // the next frame discard the new touch.
  slot = TouchSlot{};
  slot.used = slot.down = true;
  slot.touchId = touchId;
  slot.order = ++s.touchOrder;
  slot.livePosition = slot.framePosition = slot.pressPosition = position;
  const bool anyPrimary =
      std::any_of(s.touchSlots.begin(), s.touchSlots.end(), [](const TouchSlot& t) { return t.primary; });
  // The finger stands in for the mouse only while button 0 is free. Otherwise lifting it would
  // release a button that something else holds down.
  if (!anyPrimary && !s.buttons.live[0]) {
    slot.primary = true;
    s.livePosition = position;
    s.buttons.Set(0, true);
  }
  // Queued for primary and other fingers alike. The button was set directly above, so one touch
  // does not also produce a mouse event.
  s.pendingEvents.push_back({PointerEvent::Down, 0, position, TouchPointerId(FingerIdOf(s, slot))});
}

void Input::InjectTouchMoved(int64_t touchId, Vector2 position) {
  Told told({Kind::TouchMoved, 0, touchId, position});
  InputState* state = Write("Input.InjectTouchMoved");
  if (!state) return;
  InputState& s = *state;
  TouchSlot* slot = DownFinger(s, touchId);
  if (!slot) return;
  slot->livePosition = position;
  // Other fingers leave the mouse position alone.
  if (slot->primary) s.livePosition = position;
  s.pendingEvents.push_back({PointerEvent::Move, -1, position, TouchPointerId(FingerIdOf(s, *slot))});
}

void Input::InjectTouchEnded(int64_t touchId, Vector2 position) {
  Told told({Kind::TouchEnded, 0, touchId, position});
  if (InputState* s = Write("Input.InjectTouchEnded")) EndTouch(*s, touchId, position, false);
}

void Input::InjectTouchCanceled(int64_t touchId, Vector2 position) {
  Told told({Kind::TouchCanceled, 0, touchId, position});
  if (InputState* s = Write("Input.InjectTouchCanceled")) EndTouch(*s, touchId, position, true);
}

// Replaces the observer set before; an empty function ends the reporting.
void Input::SetInjectionObserver(std::function<void(const InjectedInput&)> observer) {
  if (InputState* s = Write("Input.SetInjectionObserver")) s->observer = std::move(observer);
}

// Goes through the public operations, so repeated input passes the same checks and is told to the
// observer like any other.
void Input::Inject(const InjectedInput& input) {
  switch (input.kind) {
    case Kind::KeyDown:
      InjectKeyDown(static_cast<KeyCode>(input.code));
      break;
    case Kind::KeyUp:
      InjectKeyUp(static_cast<KeyCode>(input.code));
      break;
    case Kind::PointerDown:
      InjectPointerDown(input.code, input.position);
      break;
    case Kind::PointerUp:
      InjectPointerUp(input.code, input.position);
      break;
    case Kind::PointerMove:
      InjectPointerMove(input.position);
      break;
    case Kind::TouchBegan:
      InjectTouchBegan(input.touchId, input.position);
      break;
    case Kind::TouchMoved:
      InjectTouchMoved(input.touchId, input.position);
      break;
    case Kind::TouchEnded:
      InjectTouchEnded(input.touchId, input.position);
      break;
    case Kind::TouchCanceled:
      InjectTouchCanceled(input.touchId, input.position);
      break;
  }
}

void Input::CapturePointer(const Object* owner) {
  InputState* s = Write("Input.CapturePointer");
  if (!s) return;
  if (!owner) {
    Log::Error("Input.CapturePointer: no owner given; the pointer is not captured");
    return;
  }
  // A later capture replaces the earlier owner.
  s->captureOwner = const_cast<Object*>(owner);
  // Blocks the rest of the current frame at once, without waiting for BeginFrame.
  s->blockedThisFrame = true;
}

void Input::ReleasePointer(const Object* owner) {
  InputState* s = Write("Input.ReleasePointer");
  // Only the present owner can let go, so a late release by a replaced owner changes nothing. The
  // frame stays blocked until the next BeginFrame.
  if (s && owner && s->captureOwner.Get() == owner) s->captureOwner.Reset();
}

const Object* Input::PointerCaptureOwner() {
  return LiveOwner(Read());
}

bool Input::PointerBlocked() {
  return Read().blockedThisFrame;
}

// Makes everything injected since the last call the new frame's input. The order matters:
// `wasBlocked` has to be taken before blockedThisFrame is worked out again, because both the
// button and the touch marks depend on the frame that just ended.
void Input::BeginFrame() {
  InputState* state = Write("Input.BeginFrame");
  if (!state) return;
  InputState& s = *state;
  s.keys.BeginFrame();
  s.buttons.BeginFrame();
  s.framePosition = s.livePosition;
  // A press reported in a blocked frame belongs to the capture until the frame after its release.
  const bool wasBlocked = s.blockedThisFrame;
  // Say a button goes down in a blocked frame and the capture then ends. The next frame marks it
  // captured; the mark outlasts the frame of its release, so that release is hidden too, and goes
  // once `previous` is false.
  for (size_t b = 0; b < s.capturedButtons.size(); ++b) {
    if (!s.buttons.previous[b])
      s.capturedButtons[b] = false;
    else if (wasBlocked)
      s.capturedButtons[b] = true;
  }
  if (!LiveOwner(s)) s.captureOwner.Reset();  // an owner destroyed or hidden without releasing
  s.blockedThisFrame = s.captureOwner.Get() != nullptr;
  BeginTouchFrame(s, wasBlocked);
  s.frameEvents.clear();
  // The swap hands the emptied buffer back for new events, so the two vectors keep their memory
  // from frame to frame.
  s.frameEvents.swap(s.pendingEvents);
}

}  // namespace engine
