/*
 * Converts browser events to engine coordinates and key codes and injects them into engine::Input.
 * The canvas sizes set by SetCanvasSize drive every position conversion, so they must be current
 * before events arrive. Touches are also tracked in _fingers, with their last engine position,
 * because ReleaseAll has to cancel them without a browser event to supply one. Mouse buttons and
 * keys are not tracked here; ReleaseAll asks the engine which are down.
 */
#include "app/web/WebInput.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/input/Input.h"

namespace digest::app::web {

using engine::KeyCode;

// Tries the typed character first, then the physical key. On a French layout the key at KeyQ types
// "a" and gives A. A shifted digit such as "!" matches no character range and falls through to its
// code, Digit1. The arithmetic relies on A to Z, Digit0 to Digit9 and F1 to F9 being consecutive
// in KeyCode.
std::optional<KeyCode> KeyFromBrowser(std::string_view key, std::string_view code) {
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (c - '0'));
  }
  // A layout whose keys type other letters (Cyrillic, say) still has the keys where Latin ones are.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (code[5] - '0'));
  // The length test admits only single-digit function keys; F10 to F12 are found in the table
  // below.
  if (code.size() == 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code[1] - '1'));
  static constexpr std::array<std::pair<std::string_view, KeyCode>, 25> kByCode{{
      {"Space", KeyCode::Space},
      {"Escape", KeyCode::Escape},
      {"Enter", KeyCode::Return},
      {"NumpadEnter", KeyCode::Return},
      {"Backspace", KeyCode::Backspace},
      {"Tab", KeyCode::Tab},
      {"Delete", KeyCode::Delete},
      {"Insert", KeyCode::Insert},
      {"Home", KeyCode::Home},
      {"End", KeyCode::End},
      {"PageUp", KeyCode::PageUp},
      {"PageDown", KeyCode::PageDown},
      {"F10", KeyCode::F10},
      {"F11", KeyCode::F11},
      {"F12", KeyCode::F12},
      {"ArrowUp", KeyCode::UpArrow},
      {"ArrowDown", KeyCode::DownArrow},
      {"ArrowLeft", KeyCode::LeftArrow},
      {"ArrowRight", KeyCode::RightArrow},
      {"ShiftLeft", KeyCode::LeftShift},
      {"ShiftRight", KeyCode::RightShift},
      {"ControlLeft", KeyCode::LeftControl},
      {"ControlRight", KeyCode::RightControl},
      {"AltLeft", KeyCode::LeftAlt},
      {"AltRight", KeyCode::RightAlt},
  }};
  for (const auto& [name, value] : kByCode)
    if (name == code) return value;
  return std::nullopt;
}

namespace {

// The browser numbers the middle button 1 and the right button 2, while the engine has them the
// other way round. An empty result makes the callers inject nothing.
std::optional<int> ButtonFromBrowser(int button) {
  switch (button) {
    case 0:
      return 0;
    case 1:
      return 2;
    case 2:
      return 1;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Each size is checked separately, so one bad size does not discard the other. Keeping the old
// value also keeps ToEngine from dividing by zero.
void WebInput::SetCanvasSize(engine::Vector2 cssSize, engine::Vector2 pixelSize) {
  if (cssSize.x >= 1 && cssSize.y >= 1) _cssSize = cssSize;
  if (pixelSize.x >= 1 && pixelSize.y >= 1) _pixelSize = pixelSize;
}

// Adds half a CSS pixel before scaling, then flips y. With a 400x300 CSS canvas of 800x600 pixels,
// the scale is 2 and the CSS point (0, 0) becomes (1, 599).
engine::Vector2 WebInput::ToEngine(float cssX, float cssY) const {
  const float sx = _pixelSize.x / _cssSize.x, sy = _pixelSize.y / _cssSize.y;
  return {(cssX + 0.5f) * sx, _pixelSize.y - (cssY + 0.5f) * sy};
}

void WebInput::TouchStart(std::span<const TouchPoint> changed) {
  for (const TouchPoint& touch : changed) {
    const engine::Vector2 at = ToEngine(touch.x, touch.y);
    // An identifier that is already held has its position updated instead of gaining a second
    // entry, so ReleaseAll cancels it only once.
    auto held =
        std::find_if(_fingers.begin(), _fingers.end(), [&](const HeldFinger& f) { return f.id == touch.id; });
    if (held == _fingers.end()) {
      _fingers.push_back({touch.id, at});
    } else {
      held->at = at;
    }
    engine::Input::InjectTouchBegan(touch.id, at);
  }
}

void WebInput::TouchMove(std::span<const TouchPoint> changed) {
  for (const TouchPoint& touch : changed) {
    const engine::Vector2 at = ToEngine(touch.x, touch.y);
    // Refreshes the position ReleaseAll would cancel at. A finger not in the list still has its
    // move injected.
    for (HeldFinger& f : _fingers)
      if (f.id == touch.id) f.at = at;
    engine::Input::InjectTouchMoved(touch.id, at);
  }
}

void WebInput::TouchEnd(std::span<const TouchPoint> changed) {
  for (const TouchPoint& touch : changed) {
    // Forgetting the finger here keeps a later ReleaseAll from cancelling a touch that has already
    // ended.
    std::erase_if(_fingers, [&](const HeldFinger& f) { return f.id == touch.id; });
    engine::Input::InjectTouchEnded(touch.id, ToEngine(touch.x, touch.y));
  }
}

void WebInput::TouchCancel(std::span<const TouchPoint> changed) {
  for (const TouchPoint& touch : changed) {
    std::erase_if(_fingers, [&](const HeldFinger& f) { return f.id == touch.id; });
    engine::Input::InjectTouchCanceled(touch.id, ToEngine(touch.x, touch.y));
  }
}

void WebInput::MouseDown(int browserButton, float cssX, float cssY) {
  if (std::optional<int> button = ButtonFromBrowser(browserButton))
    engine::Input::InjectPointerDown(*button, ToEngine(cssX, cssY));
}

void WebInput::MouseUp(int browserButton, float cssX, float cssY) {
  if (std::optional<int> button = ButtonFromBrowser(browserButton))
    engine::Input::InjectPointerUp(*button, ToEngine(cssX, cssY));
}

void WebInput::MouseMove(float cssX, float cssY) {
  engine::Input::InjectPointerMove(ToEngine(cssX, cssY));
}

void WebInput::KeyDown(std::string_view key, std::string_view code) {
  if (std::optional<KeyCode> k = KeyFromBrowser(key, code)) engine::Input::InjectKeyDown(*k);
}

void WebInput::KeyUp(std::string_view key, std::string_view code) {
  if (std::optional<KeyCode> k = KeyFromBrowser(key, code)) engine::Input::InjectKeyUp(*k);
}

void WebInput::ReleaseAll() {
  for (const HeldFinger& f : _fingers) engine::Input::InjectTouchCanceled(f.id, f.at);
  _fingers.clear();
  // While the pointer is blocked, every button gets a release, whatever GetMouseButton reports for
  // it.
  for (int button = 0; button < engine::Input::kMouseButtonCount; ++button)
    if (engine::Input::GetMouseButton(button) || engine::Input::PointerBlocked())
      engine::Input::InjectPointerUp(button, engine::Input::MousePosition());
  for (size_t k = 0; k < engine::kKeyCodeCount; ++k)
    if (engine::Input::GetKey(static_cast<KeyCode>(k))) engine::Input::InjectKeyUp(static_cast<KeyCode>(k));
}

}  // namespace digest::app::web
