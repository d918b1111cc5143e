#pragma once
// Maps the user interface's reference units to window pixels and back. Controls are laid out in a
// portrait reference area of 1080 x 1920 units (origin bottom-left, y up); a window of any other
// shape shows that area as large as fits, centred, with bars on the two free sides (letterboxing).
// Window pixels also have their origin at the bottom-left corner, y up, as engine::Input reports
// them. Every front-end and the input router use this one mapping.
#include "engine/math/Vector.h"

namespace engine {

class UiScaler {
 public:
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;
  [[nodiscard]] static constexpr Rect ReferenceArea() { return {0, 0, kReferenceWidth, kReferenceHeight}; }

  // A window of the reference size: one unit per pixel.
  UiScaler() = default;
  UiScaler(int windowWidth, int windowHeight) { SetWindowSize(windowWidth, windowHeight); }
  // The window as engine::Screen reports it.
  [[nodiscard]] static UiScaler FromScreen();

  // Sizes below 1 pixel are refused with a warning and the old size kept.
  void SetWindowSize(int width, int height);
  [[nodiscard]] int WindowWidth() const { return _width; }
  [[nodiscard]] int WindowHeight() const { return _height; }

  // Pixels per reference unit, the same on both axes.
  [[nodiscard]] float Scale() const { return _scale; }
  // The part of the window that shows the reference area, in pixels.
  [[nodiscard]] Rect Viewport() const {
    return {_offset.x, _offset.y, kReferenceWidth * _scale, kReferenceHeight * _scale};
  }

  [[nodiscard]] Vector2 ReferenceToScreen(Vector2 reference) const { return _offset + reference * _scale; }
  [[nodiscard]] Vector2 ScreenToReference(Vector2 screen) const {
    return (screen - _offset) * (1.0f / _scale);
  }
  [[nodiscard]] Rect ReferenceToScreen(Rect reference) const;
  [[nodiscard]] Rect ScreenToReference(Rect screen) const;

 private:
  int _width = static_cast<int>(kReferenceWidth);
  int _height = static_cast<int>(kReferenceHeight);
  float _scale = 1.0f;
  Vector2 _offset{};
};

}  // namespace engine
