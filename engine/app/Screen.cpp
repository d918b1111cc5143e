#include "engine/app/Screen.h"

#include <cmath>

#include "engine/log/Log.h"

namespace engine {
namespace {

struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  float dpi = Screen::kDefaultDpi;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::Width() {
  return State().width;
}
int Screen::Height() {
  return State().height;
}
float Screen::Dpi() {
  return State().dpi;
}

void Screen::SetWidth(int width) {
  if (width < 1) {
    Log::WarningF("Screen: width {} refused, it must be at least 1 pixel; keeping {}", width, State().width);
    return;
  }
  State().width = width;
}

void Screen::SetHeight(int height) {
  if (height < 1) {
    Log::WarningF("Screen: height {} refused, it must be at least 1 pixel; keeping {}", height,
                  State().height);
    return;
  }
  State().height = height;
}

void Screen::SetDpi(float dpi) {
  if (!(dpi > 0.0f) || !std::isfinite(dpi)) {
    Log::WarningF("Screen: dpi {} refused, it must be a positive number; keeping {}", dpi, State().dpi);
    return;
  }
  State().dpi = dpi;
}

void Screen::Reset() {
  State() = ScreenState{};
}

}  // namespace engine
