/*
 * Draws a line of text as an 8-bit coverage mask, from letter shapes spelled out as text and
 * packed into bit rows while compiling. Rasterise decodes the UTF-8 into codepoints, drops control
 * characters, cuts the line to what fits, then sums how much of each mask pixel the inked cells
 * cover and converts the sums to bytes at the end. Its two member buffers are reused from call to
 * call, so one object must not rasterise on two threads at once; the glyph tables are constant and
 * can be shared.
 */
#include "engine/render/software/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// Each glyph as rows of '#' (ink) and '.', top to bottom, separated by '|': seven rows down to the
// baseline, optionally two more for descenders. Checked while compiling (see Parse).
constexpr std::pair<char, std::string_view> kGlyphArt[] = {
    {' ', ".....|.....|.....|.....|.....|.....|....."},
    {'!', "..#..|..#..|..#..|..#..|..#..|.....|..#.."},
    {'"', ".#.#.|.#.#.|.#.#.|.....|.....|.....|....."},
    {'#', ".#.#.|.#.#.|#####|.#.#.|#####|.#.#.|.#.#."},
    {'$', "..#..|.####|#.#..|.###.|..#.#|####.|..#.."},
    {'%', "##...|##..#|...#.|..#..|.#...|#..##|...##"},
    {'&', ".##..|#..#.|#.#..|.#...|#.#.#|#..#.|.##.#"},
    {'\'', "..#..|..#..|..#..|.....|.....|.....|....."},
    {'(', "...#.|..#..|.#...|.#...|.#...|..#..|...#."},
    {')', ".#...|..#..|...#.|...#.|...#.|..#..|.#..."},
    {'*', ".....|..#..|#.#.#|.###.|#.#.#|..#..|....."},
    {'+', ".....|..#..|..#..|#####|..#..|..#..|....."},
    {',', ".....|.....|.....|.....|.....|.##..|..#..|.#...|....."},
    {'-', ".....|.....|.....|#####|.....|.....|....."},
    {'.', ".....|.....|.....|.....|.....|.##..|.##.."},
    {'/', ".....|....#|...#.|..#..|.#...|#....|....."},
    {'0', ".###.|#...#|#..##|#.#.#|##..#|#...#|.###."},
    {'1', "..#..|.##..|..#..|..#..|..#..|..#..|.###."},
    {'2', ".###.|#...#|....#|...#.|..#..|.#...|#####"},
    {'3', "#####|...#.|..#..|...#.|....#|#...#|.###."},
    {'4', "...#.|..##.|.#.#.|#..#.|#####|...#.|...#."},
    {'5', "#####|#....|####.|....#|....#|#...#|.###."},
    {'6', "..##.|.#...|#....|####.|#...#|#...#|.###."},
    {'7', "#####|....#|...#.|..#..|.#...|.#...|.#..."},
    {'8', ".###.|#...#|#...#|.###.|#...#|#...#|.###."},
    {'9', ".###.|#...#|#...#|.####|....#|...#.|.##.."},
    {':', ".....|.##..|.##..|.....|.##..|.##..|....."},
    {';', ".....|.##..|.##..|.....|.##..|..#..|.#..."},
    {'<', "...#.|..#..|.#...|#....|.#...|..#..|...#."},
    {'=', ".....|.....|#####|.....|#####|.....|....."},
    {'>', ".#...|..#..|...#.|....#|...#.|..#..|.#..."},
    {'?', ".###.|#...#|....#|...#.|..#..|.....|..#.."},
    {'@', ".###.|#...#|....#|.##.#|#.#.#|#.#.#|.###."},
    {'A', ".###.|#...#|#...#|#####|#...#|#...#|#...#"},
    {'B', "####.|#...#|#...#|####.|#...#|#...#|####."},
    {'C', ".###.|#...#|#....|#....|#....|#...#|.###."},
    {'D', "###..|#..#.|#...#|#...#|#...#|#..#.|###.."},
    {'E', "#####|#....|#....|####.|#....|#....|#####"},
    {'F', "#####|#....|#....|####.|#....|#....|#...."},
    {'G', ".###.|#...#|#....|#.###|#...#|#...#|.####"},
    {'H', "#...#|#...#|#...#|#####|#...#|#...#|#...#"},
    {'I', ".###.|..#..|..#..|..#..|..#..|..#..|.###."},
    {'J', "..###|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'K', "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#"},
    {'L', "#....|#....|#....|#....|#....|#....|#####"},
    {'M', "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#"},
    {'N', "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#"},
    {'O', ".###.|#...#|#...#|#...#|#...#|#...#|.###."},
    {'P', "####.|#...#|#...#|####.|#....|#....|#...."},
    {'Q', ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#"},
    {'R', "####.|#...#|#...#|####.|#.#..|#..#.|#...#"},
    {'S', ".####|#....|#....|.###.|....#|....#|####."},
    {'T', "#####|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'U', "#...#|#...#|#...#|#...#|#...#|#...#|.###."},
    {'V', "#...#|#...#|#...#|#...#|#...#|.#.#.|..#.."},
    {'W', "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#."},
    {'X', "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#"},
    {'Y', "#...#|#...#|#...#|.#.#.|..#..|..#..|..#.."},
    {'Z', "#####|....#|...#.|..#..|.#...|#....|#####"},
    {'[', ".###.|.#...|.#...|.#...|.#...|.#...|.###."},
    {'\\', ".....|#....|.#...|..#..|...#.|....#|....."},
    {']', ".###.|...#.|...#.|...#.|...#.|...#.|.###."},
    {'^', "..#..|.#.#.|#...#|.....|.....|.....|....."},
    {'_', ".....|.....|.....|.....|.....|.....|#####"},
    {'`', ".#...|..#..|...#.|.....|.....|.....|....."},
    {'a', ".....|.....|.###.|....#|.####|#...#|.####"},
    {'b', "#....|#....|#.##.|##..#|#...#|#...#|####."},
    {'c', ".....|.....|.###.|#....|#....|#...#|.###."},
    {'d', "....#|....#|.##.#|#..##|#...#|#...#|.####"},
    {'e', ".....|.....|.###.|#...#|#####|#....|.###."},
    {'f', "..##.|.#..#|.#...|###..|.#...|.#...|.#..."},
    {'g', ".....|.....|.####|#...#|#...#|#...#|.####|....#|.###."},
    {'h', "#....|#....|#.##.|##..#|#...#|#...#|#...#"},
    {'i', "..#..|.....|.##..|..#..|..#..|..#..|.###."},
    {'j', "...#.|.....|..##.|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'k', "#....|#....|#..#.|#.#..|##...|#.#..|#..#."},
    {'l', ".##..|..#..|..#..|..#..|..#..|..#..|.###."},
    {'m', ".....|.....|##.#.|#.#.#|#.#.#|#.#.#|#.#.#"},
    {'n', ".....|.....|#.##.|##..#|#...#|#...#|#...#"},
    {'o', ".....|.....|.###.|#...#|#...#|#...#|.###."},
    {'p', ".....|.....|####.|#...#|#...#|#...#|####.|#....|#...."},
    {'q', ".....|.....|.####|#...#|#...#|#...#|.####|....#|....#"},
    {'r', ".....|.....|#.##.|##..#|#....|#....|#...."},
    {'s', ".....|.....|.####|#....|.###.|....#|####."},
    {'t', ".#...|.#...|###..|.#...|.#...|.#..#|..##."},
    {'u', ".....|.....|#...#|#...#|#...#|#..##|.##.#"},
    {'v', ".....|.....|#...#|#...#|#...#|.#.#.|..#.."},
    {'w', ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#."},
    {'x', ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#"},
    {'y', ".....|.....|#...#|#...#|#...#|#...#|.####|....#|.###."},
    {'z', ".....|.....|#####|...#.|..#..|.#...|#####"},
    {'{', "...#.|..#..|..#..|.#...|..#..|..#..|...#."},
    {'|', "..#..|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'}', ".#...|..#..|..#..|...#.|..#..|..#..|.#..."},
    {'~', ".....|.....|.#...|#.#.#|...#.|.....|....."},
};

// Kept out of kGlyphArt because it belongs to no printable character. GlyphOf falls back to it,
// also for the U+FFFD that Decode emits.
constexpr std::string_view kBoxArt = "#####|#...#|#...#|#...#|#...#|#...#|#####";

constexpr char32_t kFirst = U' ';
constexpr char32_t kLast = U'~';
// 95 entries, both ends included. A character's index is its distance from kFirst: the space is 0
// and 'A' (65) is 33.
constexpr size_t kGlyphCount = kLast - kFirst + 1;

// Throws while compiling (making the build fail) when a row is not five '#' or '.'.
constexpr BitmapFont::Glyph Parse(std::string_view art) {
  // Starts all zero, so art of seven rows leaves the two descender rows blank.
  BitmapFont::Glyph glyph{};
  size_t row = 0;
  int column = 0;
  for (char c : art) {
    // A separator closes a row, so a short row is caught here. The last row has no separator after
    // it and is checked behind the loop.
    if (c == '|') {
      if (column != BitmapFont::kGlyphWidth) throw std::logic_error("glyph row is not 5 columns wide");
      ++row;
      column = 0;
      continue;
    }
    // Must come before the write below: a sixth column would make the shift count negative, and a
    // tenth row would index past the array.
    if (row >= glyph.size() || column >= BitmapFont::kGlyphWidth) throw std::logic_error("glyph too large");
    // Column 0 goes to bit 4 and column 4 to bit 0: ".###." becomes 8 + 4 + 2 = 14 and "#...#"
    // becomes 16 + 1 = 17.
    if (c == '#')
      glyph[row] = static_cast<uint8_t>(glyph[row] | (1u << (BitmapFont::kGlyphWidth - 1 - column)));
    else if (c != '.')
      throw std::logic_error("glyph rows hold only '#' and '.'");
    ++column;
  }
  // Here row is the number of separators seen, so 6 means seven rows and 8 means nine. Eight rows
  // are refused.
  if (column != BitmapFont::kGlyphWidth || (row != 6 && row != 8))
    throw std::logic_error("glyph needs 7 or 9 rows");
  return glyph;
}

// Files each glyph under its character's index, so kGlyphArt may be in any order as long as it
// holds every printable ASCII character exactly once.
constexpr std::array<BitmapFont::Glyph, kGlyphCount> BuildGlyphs() {
  std::array<BitmapFont::Glyph, kGlyphCount> glyphs{};
  std::array<bool, kGlyphCount> seen{};
  for (const auto& [c, art] : kGlyphArt) {
    // The subtraction is unsigned: a character below the space wraps to a huge index, so the
    // single upper bound check rejects both ends of the range.
    auto index = static_cast<size_t>(static_cast<unsigned char>(c) - kFirst);
    if (index >= kGlyphCount || seen[index]) throw std::logic_error("glyph outside printable ASCII or twice");
    seen[index] = true;
    glyphs[index] = Parse(art);
  }
  for (bool s : seen)
    if (!s) throw std::logic_error("a printable ASCII character has no glyph");
  return glyphs;
}

// Being constexpr, both tables are evaluated by the compiler. That is what turns the throws above
// into build errors, and nothing is left to set up at start.
constexpr auto kGlyphs = BuildGlyphs();
constexpr auto kBox = Parse(kBoxArt);

}  // namespace

bool BitmapFont::HasGlyph(char32_t codepoint) {
  return codepoint >= kFirst && codepoint <= kLast;
}

// The reference points into a static table and stays valid for the whole run. HasGlyph is asked
// first because the subtraction would wrap for a codepoint below kFirst.
const BitmapFont::Glyph& BitmapFont::GlyphOf(char32_t codepoint) {
  return HasGlyph(codepoint) ? kGlyphs[codepoint - kFirst] : kBox;
}

void BitmapFont::Decode(std::string_view text, std::vector<char32_t>& out) {
  out.clear();
  for (size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    // The high bits of the lead byte give the number of bytes that follow: 110 one, 1110 two,
    // 11110 three. A stray continuation byte matches none of them and counts as malformed.
    size_t extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
    // The sequence needs extra + 1 bytes. When fewer remain, ok is false and the loop below never
    // reads past the end.
    bool ok = extra > 0 && text.size() - i > extra;
    // Keeps the lead byte's 5, 4 or 3 payload bits. The bytes C3 A9 give 3 here, then 3 * 64 + 41
    // = 233, which is U+00E9.
    char32_t cp = lead & (0x3Fu >> extra);
    for (size_t k = 1; ok && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      ok = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    // Moves on by one byte only, so a good character right behind a broken sequence is still read.
    // A three-byte sequence cut off after its second byte at the end of the text gives two U+FFFD.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
}

bool BitmapFont::Rasterise(std::string_view text, float pixelHeight, TextMask& out) {
  // Nothing to draw counts as success with a 0 x 0 mask. The finite test also stops NaN, which
  // would pass the comparison with 0.
  if (!std::isfinite(pixelHeight) || pixelHeight <= 0 || text.empty()) {
    out.Reset(0, 0);
    return true;
  }
  // Sizes above 1024 are drawn as 1024, which bounds the mask's height at ceil(12 * 102.4) = 1229
  // pixels.
  const float unit = std::min(pixelHeight, 1024.0f) / 10.0f;
  Decode(text, _codepoints);
  // Control characters take no room.
  std::erase_if(_codepoints, [](char32_t c) { return c < 0x20 || c == 0x7F; });
  const float advance = kAdvanceUnits * unit;
  // n letters take n * advance - unit pixels, hence the added unit. At height 20, unit is 2 and
  // advance 12: floor(8194 / 12) = 682 letters, 8182 pixels wide. At least one letter is kept.
  auto fits = static_cast<size_t>(std::max(1.0f, std::floor((kMaxMaskWidth + unit) / advance)));
  if (_codepoints.size() > fits) _codepoints.resize(fits);
  if (_codepoints.empty()) {
    out.Reset(0, 0);
    return true;
  }
  // The gap after the last letter is left off: one letter at height 20 is 10 pixels wide, not 12.
  const float width = static_cast<float>(_codepoints.size()) * advance - unit;
  out.Reset(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(kLineUnits * unit)));
  // Sums are kept as floats because neighbouring cells can share a pixel; rounding each part to a
  // byte would leave faint seams inside strokes.
  _accumulator.assign(out.coverage.size(), 0.0f);

  // Every inked cell is a square of unit x unit pixels; each mask pixel gets the area it covers.
  for (size_t i = 0; i < _codepoints.size(); ++i) {
    const Glyph& glyph = GlyphOf(_codepoints[i]);
    const float originX = static_cast<float>(i) * advance;
    for (int row = 0; row < kGlyphRows; ++row) {
      for (int col = 0; col < kGlyphWidth; ++col) {
        if (!(glyph[static_cast<size_t>(row)] & (1u << (kGlyphWidth - 1 - col)))) continue;
        const float x0 = originX + static_cast<float>(col) * unit, x1 = x0 + unit;
        const float y0 = static_cast<float>(kTopUnits + row) * unit, y1 = y0 + unit;
        // First and last pixel the cell touches. With unit 1.5, column 1 spans 1.5 to 3.0 and
        // touches pixels 1 and 2; the ceil minus 1 keeps a cell ending exactly on a boundary out
        // of pixel 3.
        const int px0 = std::max(0, static_cast<int>(std::floor(x0)));
        const int px1 = std::min(out.width - 1, static_cast<int>(std::ceil(x1)) - 1);
        const int py0 = std::max(0, static_cast<int>(std::floor(y0)));
        const int py1 = std::min(out.height - 1, static_cast<int>(std::ceil(y1)) - 1);
        for (int py = py0; py <= py1; ++py) {
          // Overlap of the cell with this pixel row, multiplied below by the overlap in x. In the
          // example, pixel 1 is covered by 0.5 in width and pixel 2 by 1.
          float h = std::min(y1, static_cast<float>(py + 1)) - std::max(y0, static_cast<float>(py));
          if (h <= 0) continue;
          for (int px = px0; px <= px1; ++px) {
            float w = std::min(x1, static_cast<float>(px + 1)) - std::max(x0, static_cast<float>(px));
            if (w > 0)
              _accumulator[static_cast<size_t>(py) * static_cast<size_t>(out.width) +
                           static_cast<size_t>(px)] += w * h;
          }
        }
      }
    }
  }
  // The clamp absorbs float sums slightly above 1, which would otherwise round past 255 and wrap
  // in the byte. Half cover becomes 128.
  for (size_t k = 0; k < _accumulator.size(); ++k)
    out.coverage[k] = static_cast<uint8_t>(std::lround(std::clamp(_accumulator[k], 0.0f, 1.0f) * 255.0f));
  return true;
}

}  // namespace engine
