/*
 * Encodes one frame's drawing calls as records in a word list, with text bytes in a second buffer.
 * Each drawing method validates its input first, then writes the opcode and colour through Op and
 * the operands after them, so a rejected call leaves no partial record. The reader has no record
 * separators, so the number and order of words must match the layout in the header.
 */
#include "app/web/CanvasCommandList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace digest::app::web {
namespace {

uint32_t Channel(float value) {
  if (!(value > 0)) return 0;  // NaN too
  if (value >= 1) return 255;
  return static_cast<uint32_t>(std::lround(value * 255.0f));
}

bool Finite(std::initializer_list<float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

}  // namespace

uint32_t PackColor(const engine::Color& color) {
  return Channel(color.r) << 24 | Channel(color.g) << 16 | Channel(color.b) << 8 | Channel(color.a);
}

void CanvasCommandList::SetSize(int width, int height) {
  _size = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

void CanvasCommandList::Reset() {
  _words.clear();
  _texts.clear();
}

void CanvasCommandList::Op(CanvasOp op, const engine::Color& color) {
  _words.push_back(static_cast<uint32_t>(op));
  _words.push_back(PackColor(color));
}

// Copies the float's bits instead of converting its value, so fractions and signs survive in an
// integer list.
void CanvasCommandList::Number(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  _words.push_back(bits);
}

void CanvasCommandList::Clear(engine::Color color) {
  // A clear replaces everything drawn before it in the frame, so those calls need not travel.
  Reset();
  Op(CanvasOp::Clear, color);
}

void CanvasCommandList::FillRect(const engine::Rect& rect, engine::Color color) {
  // Alpha is tested after rounding, so a faint colour is dropped too: 0.001 * 255 rounds to 0.
  if ((PackColor(color) & 0xff) == 0 || !Finite({rect.x, rect.y, rect.width, rect.height})) return;
  if (!(rect.width > 0 && rect.height > 0)) return;
  Op(CanvasOp::FillRect, color);
  for (float v : {rect.x, rect.y, rect.width, rect.height}) Number(v);
}

void CanvasCommandList::FillCircle(engine::Vector2 center, float radius, engine::Color color) {
  if ((PackColor(color) & 0xff) == 0 || !Finite({center.x, center.y, radius}) || !(radius > 0)) return;
  Op(CanvasOp::FillCircle, color);
  for (float v : {center.x, center.y, radius}) Number(v);
}

void CanvasCommandList::StrokePolyline(std::span<const engine::Vector2> points, float width,
                                       engine::Color color, bool closed) {
  if ((PackColor(color) & 0xff) == 0 || !Finite({width}) || !(width > 0) || points.empty()) return;
  // All points are checked before the first word is written, since a bad point found later would
  // leave a truncated record.
  for (const engine::Vector2& p : points)
    if (!Finite({p.x, p.y})) return;
  if (points.size() == 1) {
    FillCircle(points[0], width / 2, color);
    return;
  }
  Op(CanvasOp::Polyline, color);
  Number(width);
  _words.push_back(closed ? 1 : 0);
  _words.push_back(static_cast<uint32_t>(points.size()));
  for (const engine::Vector2& p : points) {
    Number(p.x);
    Number(p.y);
  }
}

void CanvasCommandList::DrawText(std::string_view text, engine::Vector2 position, float size,
                                 engine::Color color, engine::TextAlign align) {
  if (text.empty() || (PackColor(color) & 0xff) == 0 || !Finite({position.x, position.y, size}) ||
      !(size > 0))
    return;
  Op(CanvasOp::Text, color);
  for (float v : {position.x, position.y, size}) Number(v);
  _words.push_back(static_cast<uint32_t>(align));
  // The offset is the text buffer's size before this text is appended. After "abc" at offset 0,
  // the next text starts at 3.
  _words.push_back(static_cast<uint32_t>(_texts.size()));
  _words.push_back(static_cast<uint32_t>(text.size()));
  _texts.insert(_texts.end(), text.begin(), text.end());
}

}  // namespace digest::app::web
