/*
 * Draws immediate-mode labels onto whichever surface the engine context holds, and lends it that
 * surface for the length of one OnGUI pass. ImmediateGuiDrawer::Draw puts its surface in the
 * context, runs the behaviours' OnGUI and then puts the earlier value back; Label reads the
 * surface from there.
 */
#include "engine/ui/ImmediateGui.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/EngineContext.h"
#include "engine/log/Log.h"
#include "engine/ui/UiDrawer.h"

namespace engine {

const GUISkin& GUI::skin() {
  static const GUISkin kSkin{};
  return kSkin;
}

void GUI::Label(const Rect& position, std::string_view text) {
  Label(position, text, skin().label);
}

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
  EngineContext* context = CurrentContext();
  IDrawSurface* surface = context ? context->ui.guiSurface : nullptr;
  if (!surface) {
    // exchange sets the flag and returns its old value, so the error is logged once per context;
    // with no context there is no flag and the call logs each time.
    if (!context || !std::exchange(context->ui.guiOutsideReported, true))
      Log::Error("GUI::Label was called outside OnGUI; the immediate-mode interface draws only there");
    return;
  }
  const float size = style.fontSize > 0 ? style.fontSize : GUISkin::kDefaultFontSize;
  const float lineHeight = size * UiDrawer::kLineSpacing;
  float x = position.x;
  if (style.alignment == TextAlign::Center) x += position.width / 2;
  if (style.alignment == TextAlign::Right) x += position.width;
  float y = position.y + lineHeight / 2;
  size_t start = 0;
  // After the last line, end is the text's size and start passes it, which ends the loop. An empty
  // line draws nothing but still moves y down.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    if (!line.empty()) surface->DrawText(line, {x, y}, size, style.textColor, style.alignment);
    y += lineHeight;
    start = end + 1;
  }
}

void ImmediateGuiDrawer::Draw(IDrawSurface& surface) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  IDrawSurface*& current = engine->Context().ui.guiSurface;
  IDrawSurface* outer = current;
  current = &surface;
  engine->RunOnGui();
  current = outer;
}

}  // namespace engine
