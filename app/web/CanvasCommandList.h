#pragma once
// The drawing interface for the browser's canvas: a frame's calls are written into one flat list of
// 32-bit words (and the bytes of its texts), which the page replays onto a Canvas 2D context in a
// single call, so a frame crosses from WebAssembly to JavaScript once rather than once per shape.
// Coordinates are the canvas's own pixels (device pixels), so shapes and text are crisp at any
// device pixel ratio. Calls with non-finite numbers or a colour of alpha 0 are dropped here, as the
// software surface drops them. Buffers are kept between frames. Main thread only.
//
// Words (floats stored by their bits; colours as 0xRRGGBBAA):
//   Clear       1 colour
//   FillRect    2 colour x y width height
//   FillCircle  3 colour cx cy radius
//   Polyline    4 colour width closed count x0 y0 x1 y1 ...   (count >= 2; one point is a FillCircle)
//   Text        5 colour x y size align offset length         (UTF-8 bytes in Texts())
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/DrawSurface.h"

namespace digest::app::web {

enum class CanvasOp : uint32_t { Clear = 1, FillRect = 2, FillCircle = 3, Polyline = 4, Text = 5 };

// A colour's channels clamped to 0..1 and rounded to bytes, red in the top byte.
[[nodiscard]] uint32_t PackColor(const engine::Color& color);

class CanvasCommandList final : public engine::IDrawSurface {
 public:
  // The canvas's size in pixels; sides below 1 count as 1.
  void SetSize(int width, int height);
  // Forgets the calls of the last frame.
  void Reset();

  [[nodiscard]] std::span<const uint32_t> Words() const { return _words; }
  [[nodiscard]] std::span<const char> Texts() const { return _texts; }

  [[nodiscard]] engine::Vector2 Size() const override { return _size; }
  void Clear(engine::Color color) override;
  void FillRect(const engine::Rect& rect, engine::Color color) override;
  void FillCircle(engine::Vector2 center, float radius, engine::Color color) override;
  void StrokePolyline(std::span<const engine::Vector2> points, float width, engine::Color color,
                      bool closed) override;
  void DrawText(std::string_view text, engine::Vector2 position, float size, engine::Color color,
                engine::TextAlign align) override;

 private:
  void Op(CanvasOp op, const engine::Color& color);
  void Number(float value);

  engine::Vector2 _size{1, 1};
  std::vector<uint32_t> _words;
  std::vector<char> _texts;
};

}  // namespace digest::app::web
