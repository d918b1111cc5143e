#include "engine/input/Input.h"

#include <array>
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

struct InputState {
  Switches<kKeyCodeCount> keys;
  Switches<Input::kMouseButtonCount> buttons;
  Vector2 livePosition;
  Vector2 framePosition;
  // Swapped each frame; both keep their capacity, so a steady stream of events stops allocating.
  std::vector<PointerEvent> pendingEvents;
  std::vector<PointerEvent> frameEvents;
};

InputState& State() {
  static InputState state;
  return state;
}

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
  s.pendingEvents.push_back({kind, button, position});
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
  return State().buttons.Held(0) ? 1 : 0;
}

std::span<const PointerEvent> Input::PointerEventsThisFrame() {
  return State().frameEvents;
}

void Input::InjectKeyDown(KeyCode key) {
  if (ValidKey(key)) State().keys.Set(KeyIndex(key), true);
}
void Input::InjectKeyUp(KeyCode key) {
  if (ValidKey(key)) State().keys.Set(KeyIndex(key), false);
}

void Input::InjectPointerDown(int button, Vector2 position) {
  InjectPointer(PointerEvent::Down, button, position);
}
void Input::InjectPointerUp(int button, Vector2 position) {
  InjectPointer(PointerEvent::Up, button, position);
}

void Input::InjectPointerMove(Vector2 position) {
  InputState& s = State();
  s.livePosition = position;
  s.pendingEvents.push_back({PointerEvent::Move, -1, position});
}

void Input::BeginFrame() {
  InputState& s = State();
  s.keys.BeginFrame();
  s.buttons.BeginFrame();
  s.framePosition = s.livePosition;
  s.frameEvents.clear();
  s.frameEvents.swap(s.pendingEvents);
}

void Input::Reset() {
  InputState& s = State();
  s.keys = {};
  s.buttons = {};
  s.livePosition = s.framePosition = {};
  s.pendingEvents.clear();
  s.frameEvents.clear();
}

}  // namespace engine
