/*
 * Paints either the full-screen stop message or the not-saved banner, from what the current engine
 * reports. A fatal error comes first, and the store is then not asked. Both paths size their text
 * from the surface, wrap it into the shared _lines and cut that to a limit, so Wrap has to run
 * before _lines is read.
 */
#include "engine/ui/NoticeDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine {
namespace {

// A character is about this wide for its height in both the built-in font and the desktop's.
constexpr float kCharacterWidth = 0.6f;
constexpr float kLineSpacing = 1.3f;
constexpr size_t kMaxStoppedLines = 12;

// A twenty-fourth of the shorter side, kept within 10 to 40 pixels: 1280 by 720 gives 30, 200 by
// 100 gives 10.
float TextSize(Vector2 surface) {
  return std::clamp(std::min(surface.x, surface.y) / 24.0f, 10.0f, 40.0f);
}

}  // namespace

void NoticeDrawer::Draw(IDrawSurface& surface) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  if (!engine->FatalError().empty()) {
    DrawStopped(surface, engine->FatalError());
    return;
  }
  const std::string& reason = engine->Store().NotSavingReason();
  if (!reason.empty()) DrawNotSaved(surface, reason);
}

void NoticeDrawer::Wrap(std::string_view text, float width, float size) {
  _lines.clear();
  // The floor of 8 characters keeps `take` above zero on a narrow surface, so each pass shortens
  // the text and the loop ends. A width of 600 at size 20 gives about 50.
  const auto perLine = static_cast<size_t>(std::max(8.0f, width / (size * kCharacterWidth)));
  while (!text.empty()) {
    size_t take = std::min(text.size(), perLine);
    if (take < text.size()) {
      // The search includes the character just past the limit, so a word that exactly fits stays
      // whole. A space in the first half of the line is ignored, and the text is then cut at the
      // limit.
      const size_t space = text.rfind(' ', take);
      if (space != std::string_view::npos && space > perLine / 2) take = space;
    }
    _lines.emplace_back(text.substr(0, take));
    text.remove_prefix(take);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
}

void NoticeDrawer::DrawStopped(IDrawSurface& surface, std::string_view message) {
  const Vector2 size = surface.Size();
  const float text = TextSize(size) * 0.7f, title = TextSize(size), margin = size.x * 0.06f;
  surface.FillRect({0, 0, size.x, size.y}, {0.08f, 0.05f, 0.05f, 0.92f});
  float y = size.y * 0.25f;
  surface.DrawText(kStoppedTitle, {size.x * 0.5f, y}, title, {1.0f, 0.45f, 0.4f, 1.0f}, TextAlign::Center);
  y += title * 1.8f;
  Wrap(message, size.x - 2 * margin, text);
  if (_lines.size() > kMaxStoppedLines) {
    _lines.resize(kMaxStoppedLines);
    _lines.back() += " ...";
  }
  for (const std::string& line : _lines) {
    surface.DrawText(line, {margin, y}, text, Color::White(), TextAlign::Left);
    y += text * kLineSpacing;
  }
}

void NoticeDrawer::DrawNotSaved(IDrawSurface& surface, std::string_view reason) {
  const Vector2 size = surface.Size();
  const float title = TextSize(size), text = title * 0.6f, margin = size.x * 0.04f;
  Wrap(reason, size.x - 2 * margin, text);
  if (_lines.size() > 2) {
    _lines.resize(2);
    _lines.back() += " ...";
  }
  // Title row, one or two lines of reason, then a small pad. With a title of 30, text of 18 and
  // two lines: 48 + 46.8 + 10.8 = 105.6 pixels.
  const float height = title * 1.6f + static_cast<float>(_lines.size()) * text * kLineSpacing + text * 0.6f;
  surface.FillRect({0, 0, size.x, height}, {0.55f, 0.08f, 0.06f, 0.9f});
  float y = title * 0.9f;
  surface.DrawText(kNotSavedTitle, {size.x * 0.5f, y}, title, Color::White(), TextAlign::Center);
  y += title * 0.7f + text;
  for (const std::string& line : _lines) {
    surface.DrawText(line, {size.x * 0.5f, y}, text, {1.0f, 0.9f, 0.85f, 1.0f}, TextAlign::Center);
    y += text * kLineSpacing;
  }
}

}  // namespace engine
