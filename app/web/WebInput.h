#pragma once
// Turns the page's input events into engine input; the browser glue (browser/) hands over plain
// numbers, so this part builds and is tested anywhere. Positions arrive in CSS pixels from the
// canvas's top-left corner and become engine pixels (the canvas's device pixels, origin bottom-left,
// y up), at the centre of the CSS pixel.
//
// Touch: every finger goes to the engine under the browser's Touch.identifier; the engine makes the
// first one the primary pointer. Mouse: buttons as the page numbers them (0 left, 1 middle, 2 right)
// become the engine's (0 primary, 1 secondary, 2 middle); others are ignored. Keys: see
// KeyFromBrowser.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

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
  void TouchEnd(std::span<const TouchPoint> changed);
  // Fingers the browser took away (a system gesture): they press nothing.
  void TouchCancel(std::span<const TouchPoint> changed);

  void MouseDown(int browserButton, float cssX, float cssY);
  void MouseUp(int browserButton, float cssX, float cssY);
  void MouseMove(float cssX, float cssY);

  // A key event; repeats of a held key are passed on and ignored by the engine.
  void KeyDown(std::string_view key, std::string_view code);
  void KeyUp(std::string_view key, std::string_view code);

  // The page lost focus or was hidden: held keys and buttons are released and held fingers
  // cancelled, so nothing stays stuck down.
  void ReleaseAll();

 private:
  engine::Vector2 _cssSize{1, 1};
  engine::Vector2 _pixelSize{1, 1};
  struct HeldFinger {
    int64_t id;
    engine::Vector2 at;
  };
  std::vector<HeldFinger> _fingers;  // down now, as this page reported them
};

}  // namespace digest::app::web
