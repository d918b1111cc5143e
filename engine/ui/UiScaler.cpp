/*
 * Derives one scale and one centring offset whenever a window size is accepted, and every
 * conversion then reads that pair. The rectangle conversions map the corner through the point
 * versions and resize the sides.
 */
#include "engine/ui/UiScaler.h"

#include <algorithm>

#include "engine/app/Screen.h"
#include "engine/log/Log.h"

namespace engine {

UiScaler UiScaler::FromScreen() {
  return UiScaler(Screen::Width(), Screen::Height());
}

void UiScaler::SetWindowSize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::WarningF(
        "UiScaler: window size {} x {} refused, both sides must be at least 1 pixel; keeping {} x {}", width,
        height, _width, _height);
    return;
  }
  _width = width;
  _height = height;
  _scale =
      std::min(static_cast<float>(width) / kReferenceWidth, static_cast<float>(height) / kReferenceHeight);
  // Half of the leftover pixels goes on each side: a 1080 x 2400 window has scale min(1, 1.25) = 1
  // and offset (0, 240).
  _offset = {(static_cast<float>(width) - kReferenceWidth * _scale) * 0.5f,
             (static_cast<float>(height) - kReferenceHeight * _scale) * 0.5f};
}

Rect UiScaler::ReferenceToScreen(Rect reference) const {
  Vector2 min = ReferenceToScreen(Vector2{reference.x, reference.y});
  return {min.x, min.y, reference.width * _scale, reference.height * _scale};
}

Rect UiScaler::ScreenToReference(Rect screen) const {
  Vector2 min = ScreenToReference(Vector2{screen.x, screen.y});
  // Sides ignore the offset. The scale is never zero, since sizes below 1 are refused.
  return {min.x, min.y, screen.width / _scale, screen.height / _scale};
}

}  // namespace engine
