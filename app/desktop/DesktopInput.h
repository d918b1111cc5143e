#pragma once
// Turns the desktop window's events into engine input. The mouse's buttons (0 left, 1 right,
// 2 middle) and every finger on a touch screen (engine touches, the first one also the primary
// pointer) become pointers; positions become engine pixels (origin bottom-left, y up) of what is
// drawn. Keys reach engine::Input by key code; a
// request to close the window asks the application to quit. SDL headers stay in the .cpp file.
#include <cstdint>
#include <optional>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

union SDL_Event;

namespace digest::app::desktop {

// The engine key for an SDL key code (SDL_Keycode); nullopt for keys the engine does not know.
std::optional<engine::KeyCode> KeyFromSdl(int32_t sdlKeycode);

class DesktopInput {
 public:
  // The window's size in its own coordinates (what mouse events use) and in drawn pixels.
  void SetWindowSize(engine::Vector2 windowSize, engine::Vector2 pixelSize);

  // Passes one event on to engine::Input or engine::Application; events of no interest are ignored.
  void Handle(const SDL_Event& event);

  // A mouse position (window coordinates, origin top-left) in engine pixels, at the pixel's centre.
  [[nodiscard]] engine::Vector2 FromWindow(float x, float y) const;
  // A touch position (0..1 across the window, origin top-left) in engine pixels.
  [[nodiscard]] engine::Vector2 FromTouch(float x, float y) const;
  // The window coordinates of the pixel holding an engine position: FromWindow's inverse.
  [[nodiscard]] engine::Vector2 ToWindow(engine::Vector2 enginePixels) const;

 private:
  engine::Vector2 _windowSize{540, 960};
  engine::Vector2 _pixelSize{540, 960};
};

}  // namespace digest::app::desktop
