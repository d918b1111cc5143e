#include <gtest/gtest.h>

#include <set>

#include "engine/render/software/BitmapFont.h"

using namespace engine;

namespace {

TEST(BitmapFontTest, EveryPrintableAsciiCharacterHasItsOwnGlyph) {
  std::set<BitmapFont::Glyph> seen;
  for (char32_t c = U'!'; c <= U'~'; ++c) {
    ASSERT_TRUE(BitmapFont::HasGlyph(c));
    const BitmapFont::Glyph& g = BitmapFont::GlyphOf(c);
    EXPECT_NE(g, BitmapFont::Glyph{}) << "blank glyph for " << static_cast<char>(c);
    EXPECT_TRUE(seen.insert(g).second) << "two characters share the glyph of " << static_cast<char>(c);
  }
  EXPECT_EQ(BitmapFont::GlyphOf(U' '), BitmapFont::Glyph{});
  EXPECT_FALSE(BitmapFont::HasGlyph(U'é'));
  EXPECT_EQ(BitmapFont::GlyphOf(U'é'), BitmapFont::GlyphOf(0x1F600));  // both the box
}

TEST(BitmapFontTest, DecodesUtf8AndReplacesMalformedBytes) {
  std::vector<char32_t> out;
  BitmapFont::Decode("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", out);
  EXPECT_EQ(out, (std::vector<char32_t>{U'a', 0xE9, 0x20AC, 0x1F600}));
  BitmapFont::Decode(
      "\xC3"
      "a\xFF",
      out);  // a cut sequence and a byte that starts nothing
  EXPECT_EQ(out, (std::vector<char32_t>{0xFFFD, U'a', 0xFFFD}));
  BitmapFont::Decode("\xE2\x82", out);  // cut at the end
  EXPECT_EQ(out, (std::vector<char32_t>{0xFFFD, 0xFFFD}));
}

TEST(BitmapFontTest, TheMaskHasTheLineBoxAndAdvanceOfTheMetrics) {
  BitmapFont font;
  TextMask mask;
  ASSERT_TRUE(font.Rasterise("AB", 20, mask));  // a unit of 2 pixels
  EXPECT_EQ(mask.height, 24);
  EXPECT_EQ(mask.width, 2 * 12 - 2);
  ASSERT_EQ(mask.coverage.size(), 24u * 22u);
  // 'A' begins with a blank top-left corner and ink one cell to the right, two units below the top.
  EXPECT_EQ(mask.coverage[4 * 22 + 0], 0);
  EXPECT_EQ(mask.coverage[4 * 22 + 2], 255);
  // The gap between the letters stays empty.
  for (int y = 0; y < 24; ++y) EXPECT_EQ(mask.coverage[static_cast<size_t>(y) * 22 + 10], 0);

  ASSERT_TRUE(font.Rasterise("", 20, mask));
  EXPECT_EQ(mask.width, 0);
  ASSERT_TRUE(font.Rasterise("\n\t", 20, mask));
  EXPECT_EQ(mask.width, 0);
}

TEST(BitmapFontTest, AVeryLongLineIsCutAtTheMaskLimit) {
  BitmapFont font;
  TextMask mask;
  ASSERT_TRUE(font.Rasterise(std::string(100000, 'x'), 100, mask));
  EXPECT_LE(mask.width, BitmapFont::kMaxMaskWidth);
  EXPECT_GT(mask.width, BitmapFont::kMaxMaskWidth - 100);
}

}  // namespace
