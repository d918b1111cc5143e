#pragma once
// Where the software surface gets its letters: a text rasteriser turns one line of UTF-8 text into
// a coverage mask. The built-in BitmapFont needs nothing outside the engine; a front-end may hand the
// surface a better one (a TrueType font) without the engine knowing of it.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// One line of text as coverage (0 transparent .. 255 opaque), rows top to bottom. The mask is the
// whole line box: its vertical middle is where the surface centres the text.
struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;  // width * height; capacity kept between uses

  void Reset(int w, int h) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  }
};

class ITextRasteriser {
 public:
  virtual ~ITextRasteriser() = default;
  // Renders `text` with a font of `pixelHeight` pixels into `out`. False when it cannot (the
  // surface then falls back to its built-in font); true with an empty mask for empty text.
  virtual bool Rasterise(std::string_view text, float pixelHeight, TextMask& out) = 0;
};

}  // namespace engine
