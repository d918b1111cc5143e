#pragma once
// Turns the page's input events into engine input; the browser glue (browser/) hands over plain
// numbers, so this part builds and is tested anywhere. Positions arrive in CSS pixels from the
// canvas's top-left corner and become engine pixels (the canvas's device pixels, origin bottom-left,
// y up), at the centre of the CSS pixel.
//
// Touch: the first finger that lands while none is down is the primary pointer (button 0) until it
// lifts or the browser cancels it; other fingers are ignored, as on the desktop. The engine's input
// takes one pointer, so this is the one place to change when it takes every finger.
// Mouse: buttons as the page numbers them (0 left, 1 middle, 2 right) become the engine's (0 primary,
// 1 secondary, 2 middle); others are ignored. Keys: KeyboardEvent.key and .code (see KeyFromBrowser).
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

namespace digest::app::web {

// The engine key for a keyboard event: letters and digits by what the key types (`key`, so the
// keyboard layout counts, as on the desktop), everything else by its place (`code`). None for keys
// the engine does not know.
[[nodiscard]] std::optional<engine::KeyCode> KeyFromBrowser(std::string_view key, std::string_view code);

// One finger of a touch event that changed in it, in CSS pixels from the canvas's top-left corner.
struct TouchPoint {
  int64_t id = 0;
  float x = 0;
  float y = 0;
};

class WebInput {
 public:
  // The canvas's size in CSS pixels and in its own (device) pixels; sides below 1 are ignored.
  void SetCanvasSize(engine::Vector2 cssSize, engine::Vector2 pixelSize);
  [[nodiscard]] engine::Vector2 ToEngine(float cssX, float cssY) const;

  void TouchStart(std::span<const TouchPoint> changed);
  void TouchMove(std::span<const TouchPoint> changed);
  // Lifted and cancelled fingers alike release the pointer where they were last.
  void TouchEnd(std::span<const TouchPoint> changed);

  void MouseDown(int browserButton, float cssX, float cssY);
  void MouseUp(int browserButton, float cssX, float cssY);
  void MouseMove(float cssX, float cssY);

  // A key event; repeats of a held key are passed on and ignored by the engine.
  void KeyDown(std::string_view key, std::string_view code);
  void KeyUp(std::string_view key, std::string_view code);

  // The page lost focus or was hidden: what is held is released (no key stays stuck down).
  void ReleaseAll();

 private:
  engine::Vector2 _cssSize{1, 1};
  engine::Vector2 _pixelSize{1, 1};
  std::optional<int64_t> _finger;  // the finger that is the primary pointer, while it is down
  engine::Vector2 _fingerAt;
};

}  // namespace digest::app::web
