#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace engine {
namespace {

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
  int injecting = 0;  // depth of Inject* calls: one injection may make another
};

InputState& State() {
  static InputState state;
  return state;
}

// Tells the observer of a call from outside, not of the calls one injection makes of another.
class Told {
 public:
  explicit Told(InjectedInput input) : _s(State()) {
    if (_s.injecting++ == 0 && _s.observer) _s.observer(input);
  }
  ~Told() { --_s.injecting; }
  Told(const Told&) = delete;
  Told& operator=(const Told&) = delete;

 private:
  InputState& _s;
};

using Kind = InjectedInput::Kind;

size_t KeyIndex(KeyCode key) {
  return static_cast<size_t>(key);
}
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
  InputState& s = State();
  s.livePosition = position;
  if (!s.buttons.Set(static_cast<size_t>(button), kind == PointerEvent::Down)) return;
  s.pendingEvents.push_back({kind, button, position, button});
}

// The slot of the finger `touchId` that is on the screen, or null.
TouchSlot* DownFinger(int64_t touchId) {
  for (TouchSlot& slot : State().touchSlots)
    if (slot.used && slot.down && slot.touchId == touchId) return &slot;
  return nullptr;
}

int FingerIdOf(const TouchSlot& slot) {
  return static_cast<int>(&slot - State().touchSlots.data());
}

void EndTouch(int64_t touchId, Vector2 position, bool canceled) {
  TouchSlot* slot = DownFinger(touchId);
  if (!slot) return;
  InputState& s = State();
  slot->down = false;
  slot->canceled = canceled;
  slot->livePosition = position;
  if (slot->primary) {
    slot->primary = false;
    s.livePosition = position;
    s.buttons.Set(0, false);
  }
  s.pendingEvents.push_back({canceled ? PointerEvent::Cancel : PointerEvent::Up, 0, position,
                             Input::TouchPointerId(FingerIdOf(*slot))});
}

void BeginTouchFrame(InputState& s) {
  s.frameTouchCount = 0;
  for (TouchSlot& slot : s.touchSlots) {
    if (!slot.used) continue;
    if (slot.reportedEnd) {
      slot = TouchSlot{};
      continue;
    }
    Touch t;
    t.fingerId = FingerIdOf(slot);
    t.position = slot.livePosition;
    t.pressPosition = slot.pressPosition;
    if (!slot.reportedBegan) {
      slot.reportedBegan = true;
      t.phase = TouchPhase::Began;
    } else {
      t.deltaPosition = slot.livePosition - slot.framePosition;
      if (!slot.down) {
        slot.reportedEnd = true;
        t.phase = slot.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      } else {
        t.phase = slot.livePosition == slot.framePosition ? TouchPhase::Stationary : TouchPhase::Moved;
      }
    }
    slot.framePosition = slot.livePosition;
    s.frameTouches[static_cast<size_t>(s.frameTouchCount++)] = t;
  }
  auto begin = s.frameTouches.begin(), end = begin + s.frameTouchCount;
  std::sort(begin, end, [&s](const Touch& a, const Touch& b) {
    return s.touchSlots[static_cast<size_t>(a.fingerId)].order <
           s.touchSlots[static_cast<size_t>(b.fingerId)].order;
  });
}

}  // namespace

bool Input::GetKey(KeyCode key) {
  return ValidKey(key) && State().keys.Held(KeyIndex(key));
}
bool Input::GetKeyDown(KeyCode key) {
  return ValidKey(key) && State().keys.Down(KeyIndex(key));
}
bool Input::GetKeyUp(KeyCode key) {
  return ValidKey(key) && State().keys.Up(KeyIndex(key));
}

bool Input::GetMouseButton(int button) {
  return ValidButton(button) && State().buttons.Held(static_cast<size_t>(button));
}
bool Input::GetMouseButtonDown(int button) {
  return ValidButton(button) && State().buttons.Down(static_cast<size_t>(button));
}
bool Input::GetMouseButtonUp(int button) {
  return ValidButton(button) && State().buttons.Up(static_cast<size_t>(button));
}

Vector2 Input::MousePosition() {
  return State().framePosition;
}
int Input::TouchCount() {
  return State().frameTouchCount;
}

const Touch& Input::GetTouch(int index) {
  const InputState& s = State();
  if (index < 0 || index >= s.frameTouchCount)
    throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) +
                            " is not below the touch count " + std::to_string(s.frameTouchCount));
  return s.frameTouches[static_cast<size_t>(index)];
}

std::span<const Touch> Input::Touches() {
  const InputState& s = State();
  return {s.frameTouches.data(), static_cast<size_t>(s.frameTouchCount)};
}

std::span<const PointerEvent> Input::PointerEventsThisFrame() {
  return State().frameEvents;
}

void Input::InjectKeyDown(KeyCode key) {
  Told told({Kind::KeyDown, static_cast<int>(key)});
  if (ValidKey(key)) State().keys.Set(KeyIndex(key), true);
}
void Input::InjectKeyUp(KeyCode key) {
  Told told({Kind::KeyUp, static_cast<int>(key)});
  if (ValidKey(key)) State().keys.Set(KeyIndex(key), false);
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
  InputState& s = State();
  s.livePosition = position;
  s.pendingEvents.push_back({PointerEvent::Move, -1, position, kMousePointerId});
}

void Input::InjectTouchBegan(int64_t touchId, Vector2 position) {
  Told told({Kind::TouchBegan, 0, touchId, position});
  if (DownFinger(touchId)) {
    InjectTouchMoved(touchId, position);
    return;
  }
  InputState& s = State();
  // A finger whose end this frame reports gives its id up already: the frame's list is a copy.
  auto free = std::find_if(s.touchSlots.begin(), s.touchSlots.end(),
                           [](const TouchSlot& t) { return !t.used || t.reportedEnd; });
  if (free == s.touchSlots.end()) {
    Log::WarningF("Input: more than {} fingers at once; touch {} ignored", kMaxTouches, touchId);
    return;
  }
  TouchSlot& slot = *free;
  slot = TouchSlot{};
  slot.used = slot.down = true;
  slot.touchId = touchId;
  slot.order = ++s.touchOrder;
  slot.livePosition = slot.framePosition = slot.pressPosition = position;
  const bool anyPrimary =
      std::any_of(s.touchSlots.begin(), s.touchSlots.end(), [](const TouchSlot& t) { return t.primary; });
  if (!anyPrimary && !s.buttons.live[0]) {
    slot.primary = true;
    s.livePosition = position;
    s.buttons.Set(0, true);
  }
  s.pendingEvents.push_back({PointerEvent::Down, 0, position, TouchPointerId(FingerIdOf(slot))});
}

void Input::InjectTouchMoved(int64_t touchId, Vector2 position) {
  Told told({Kind::TouchMoved, 0, touchId, position});
  TouchSlot* slot = DownFinger(touchId);
  if (!slot) return;
  InputState& s = State();
  slot->livePosition = position;
  if (slot->primary) s.livePosition = position;
  s.pendingEvents.push_back({PointerEvent::Move, -1, position, TouchPointerId(FingerIdOf(*slot))});
}

void Input::InjectTouchEnded(int64_t touchId, Vector2 position) {
  Told told({Kind::TouchEnded, 0, touchId, position});
  EndTouch(touchId, position, false);
}

void Input::InjectTouchCanceled(int64_t touchId, Vector2 position) {
  Told told({Kind::TouchCanceled, 0, touchId, position});
  EndTouch(touchId, position, true);
}

void Input::SetInjectionObserver(std::function<void(const InjectedInput&)> observer) {
  State().observer = std::move(observer);
}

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

void Input::BeginFrame() {
  InputState& s = State();
  s.keys.BeginFrame();
  s.buttons.BeginFrame();
  s.framePosition = s.livePosition;
  BeginTouchFrame(s);
  s.frameEvents.clear();
  s.frameEvents.swap(s.pendingEvents);
}

void Input::Reset() {
  InputState& s = State();
  s.keys = {};
  s.buttons = {};
  s.livePosition = s.framePosition = {};
  s.touchSlots = {};
  s.touchOrder = 0;
  s.frameTouchCount = 0;
  s.pendingEvents.clear();
  s.frameEvents.clear();
  s.observer = nullptr;
}

}  // namespace engine
