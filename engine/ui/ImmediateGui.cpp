#include "engine/ui/ImmediateGui.h"

#include <atomic>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/UiDrawer.h"

namespace engine {
namespace {

IDrawSurface* g_surface = nullptr;  // while a drawer runs OnGUI (main thread)
std::atomic<bool> g_outsideReported{false};

}  // namespace

const GUISkin& GUI::skin() {
  static const GUISkin kSkin{};
  return kSkin;
}

void GUI::Label(const Rect& position, std::string_view text) {
  Label(position, text, skin().label);
}

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
  if (!g_surface) {
    if (!g_outsideReported.exchange(true))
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
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    if (!line.empty()) g_surface->DrawText(line, {x, y}, size, style.textColor, style.alignment);
    y += lineHeight;
    start = end + 1;
  }
}

void ImmediateGuiDrawer::Draw(IDrawSurface& surface) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  IDrawSurface* outer = g_surface;
  g_surface = &surface;
  engine->RunOnGui();
  g_surface = outer;
}

}  // namespace engine
