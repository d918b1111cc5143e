#pragma once
// The engine's own font: 5 x 7 pixel letters (with two rows of descenders) for printable ASCII,
// scaled to any size with area-weighted edges. Needs no file and no display, so headless
// screenshots always have text. Codepoints outside ASCII are drawn as a hollow box.
//
// Metrics, in units of a tenth of the pixel height: letters advance 6 units, capitals are 7 units
// tall, and the line box is 12 units (2 above the capitals, 2 below the baseline for descenders,
// 1 below those).
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/software/TextRasteriser.h"

namespace engine {

class BitmapFont final : public ITextRasteriser {
 public:
  static constexpr int kGlyphWidth = 5;
  static constexpr int kGlyphRows = 9;  // 7 above the baseline, 2 below
  static constexpr int kAdvanceUnits = 6;
  static constexpr int kLineUnits = 12;
  static constexpr int kTopUnits = 2;         // line box top to the top of the capitals
  static constexpr int kMaxMaskWidth = 8192;  // longer lines are cut

  // One glyph's rows from the top; bit 4 is the leftmost column.
  using Glyph = std::array<uint8_t, kGlyphRows>;

  // The glyph of a codepoint; the hollow box for one without its own.
  [[nodiscard]] static const Glyph& GlyphOf(char32_t codepoint);
  [[nodiscard]] static bool HasGlyph(char32_t codepoint);
  // The codepoints of UTF-8 text; a malformed byte reads as U+FFFD.
  static void Decode(std::string_view text, std::vector<char32_t>& out);

  bool Rasterise(std::string_view text, float pixelHeight, TextMask& out) override;

 private:
  std::vector<char32_t> _codepoints;
  std::vector<float> _accumulator;
};

}  // namespace engine
