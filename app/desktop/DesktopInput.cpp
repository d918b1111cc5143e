/*
 * Translates SDL events into the engine's input calls: keys, mouse buttons and motion, fingers,
 * and requests to quit. Mouse positions arrive in window units with the origin at the top left and
 * leave as engine pixels with the origin at the bottom left, scaled by the two sizes last given to
 * SetWindowSize. That has to be called again after a resize, or positions keep the old scale. Keys
 * and buttons without a counterpart here are dropped.
 */
#include "app/desktop/DesktopInput.h"

#include <cmath>

#include <SDL.h>

#include "engine/app/Application.h"
#include "engine/input/Input.h"

namespace digest::app::desktop {

using engine::KeyCode;

// Letters, digits and F1 to F12 map by offset: SDLK_c is two past SDLK_a, so it gives KeyCode::A +
// 2. This relies on KeyCode keeping each of the three runs consecutive and in the same order.
std::optional<KeyCode> KeyFromSdl(int32_t key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      return std::nullopt;
  }
}

namespace {

// The inverse of the table in QueueMouseButton; a change to either needs the same change in the
// other.
std::optional<int> ButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return std::nullopt;
  }
}

}  // namespace

void DesktopInput::SetWindowSize(engine::Vector2 windowSize, engine::Vector2 pixelSize) {
  // Sizes below 1 are ignored and the last good ones kept, because the conversions divide by them.
  if (windowSize.x >= 1 && windowSize.y >= 1) _windowSize = windowSize;
  if (pixelSize.x >= 1 && pixelSize.y >= 1) _pixelSize = pixelSize;
}

// Aims at the middle of the window unit. With a 400 x 800 window drawn at 800 x 1600, (10, 10)
// gives x = 10.5 * 2 = 21 and y = 1600 - 21 = 1579.
engine::Vector2 DesktopInput::FromWindow(float x, float y) const {
  const float sx = _pixelSize.x / _windowSize.x, sy = _pixelSize.y / _windowSize.y;
  return {(x + 0.5f) * sx, _pixelSize.y - (y + 0.5f) * sy};
}

// Undoes FromWindow: at the same sizes (21, 1579) gives 10.5 and 10.5, and floor returns (10, 10),
// the unit the point lies in.
engine::Vector2 DesktopInput::ToWindow(engine::Vector2 p) const {
  const float sx = _pixelSize.x / _windowSize.x, sy = _pixelSize.y / _windowSize.y;
  return {std::floor(p.x / sx), std::floor((_pixelSize.y - p.y) / sy)};
}

// SDL gives finger positions as fractions of the window, so the window size plays no part: y =
// 0.25 at 1600 pixels becomes 1200 from the bottom.
engine::Vector2 DesktopInput::FromTouch(float x, float y) const {
  return {x * _pixelSize.x, (1.0f - y) * _pixelSize.y};
}

void DesktopInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      engine::Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) engine::Application::Quit();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so a held key injects a single down until its release.
      if (event.key.repeat) break;
      std::optional<KeyCode> key = KeyFromSdl(event.key.keysym.sym);
      if (!key) break;
      if (event.type == SDL_KEYDOWN)
        engine::Input::InjectKeyDown(*key);
      else
        engine::Input::InjectKeyUp(*key);
      break;
    }
    // Touches also arrive as mouse events marked SDL_TOUCH_MOUSEID; the finger events below carry them.
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      engine::Input::InjectPointerMove(
          FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      std::optional<int> button = ButtonFromSdl(event.button.button);
      if (!button) break;
      engine::Vector2 at = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      if (event.type == SDL_MOUSEBUTTONDOWN)
        engine::Input::InjectPointerDown(*button, at);
      else
        engine::Input::InjectPointerUp(*button, at);
      break;
    }
    // Every finger is a pointer of its own; the engine makes the first one the primary pointer.
    case SDL_FINGERDOWN:
      engine::Input::InjectTouchBegan(event.tfinger.fingerId, FromTouch(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      engine::Input::InjectTouchMoved(event.tfinger.fingerId, FromTouch(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERUP:
      engine::Input::InjectTouchEnded(event.tfinger.fingerId, FromTouch(event.tfinger.x, event.tfinger.y));
      break;
    default:
      break;
  }
}

}  // namespace digest::app::desktop
