/*
 * Serves the screen's size and density from the current engine's context. Getters go through Read,
 * which falls back to a constant default state, and setters through Write, which reports the
 * dropped call and gives null when there is no engine. A setter checks for the engine before it
 * checks the value, and a refused value leaves the state as it was.
 */
#include "engine/app/Screen.h"

#include <cmath>

#include "engine/EngineContext.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

const ScreenState kNoEngine{};

const ScreenState& Read() {
  EngineContext* context = CurrentContext();
  return context ? context->screen : kNoEngine;
}

ScreenState* Write(std::string_view call) {
  EngineContext* context = CurrentContext();
  if (!context) DroppedWithoutEngine(call);
  return context ? &context->screen : nullptr;
}

}  // namespace

int Screen::Width() {
  return Read().width;
}
int Screen::Height() {
  return Read().height;
}
float Screen::Dpi() {
  return Read().dpi;
}

void Screen::SetWidth(int width) {
  ScreenState* s = Write("Screen.SetWidth");
  if (!s) return;
  if (width < 1) {
    Log::WarningF("Screen: width {} refused, it must be at least 1 pixel; keeping {}", width, s->width);
    return;
  }
  s->width = width;
}

void Screen::SetHeight(int height) {
  ScreenState* s = Write("Screen.SetHeight");
  if (!s) return;
  if (height < 1) {
    Log::WarningF("Screen: height {} refused, it must be at least 1 pixel; keeping {}", height, s->height);
    return;
  }
  s->height = height;
}

void Screen::SetDpi(float dpi) {
  ScreenState* s = Write("Screen.SetDpi");
  if (!s) return;
  // Negated so that NaN is caught too, as any ordered comparison with NaN is false; isfinite is
  // left to catch positive infinity.
  if (!(dpi > 0.0f) || !std::isfinite(dpi)) {
    Log::WarningF("Screen: dpi {} refused, it must be a positive number; keeping {}", dpi, s->dpi);
    return;
  }
  s->dpi = dpi;
}

}  // namespace engine
