/*
 * Checks that text drawn from a font file becomes a coverage mask of a plausible size, comes out
 * the same when asked for again and shrinks with the pixel size. The same font is then plugged
 * into a software surface to see that pixels light up. Where the default font is not installed,
 * that test skips itself.
 */
#ifdef DIGEST_HAS_DESKTOP

#include "app/desktop/TtfTextRasteriser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/software/SoftwareDrawSurface.h"

namespace {

using digest::app::desktop::TtfTextRasteriser;

TEST(TtfTextRasteriserTest, TheDefaultFontDrawsALineWithoutADisplay) {
  auto file = digest::app::desktop::FindDefaultFont();
  if (!file) GTEST_SKIP() << "DejaVuSans.ttf is not installed (package fonts-dejavu-core)";
  std::string error;
  auto font = TtfTextRasteriser::Open(*file, error);
  ASSERT_TRUE(font) << error;

  engine::TextMask mask;
  ASSERT_TRUE(font->Rasterise("Digest 123", 40, mask));
  EXPECT_GT(mask.width, 120);
  const int width40 = mask.width;
  EXPECT_NEAR(mask.height, 40 * 1.16, 4);  // the line box: ascent and descent
  EXPECT_EQ(*std::max_element(mask.coverage.begin(), mask.coverage.end()), 255);
  // A copy is needed because the next call writes into the same mask.
  const auto first = mask.coverage;
  ASSERT_TRUE(font->Rasterise("Digest 123", 40, mask));  // from the cache, the same
  EXPECT_EQ(mask.coverage, first);
  ASSERT_TRUE(font->Rasterise("Digest 123", 20, mask));
  // Half the size should give about half the width; 0.6 leaves room for rounding of single glyphs.
  EXPECT_LT(mask.width, width40 * 0.6);

  engine::SoftwareDrawSurface surface(200, 60);
  surface.Clear(engine::Color::Black());
  // The surface gets a plain pointer while font stays the owner; being declared earlier, it
  // outlives the surface.
  surface.SetTextRasteriser(font.get());
  surface.DrawText("Hi", {100, 30}, 40, engine::Color::White(), engine::TextAlign::Center);
  int lit = 0;
  for (const auto& p : surface.Picture().Pixels()) lit += p.r > 128 ? 1 : 0;
  EXPECT_GT(lit, 100);
}

TEST(TtfTextRasteriserTest, AFontThatCannotBeOpenedIsAnErrorNamingTheFile) {
  std::string error;
  EXPECT_FALSE(TtfTextRasteriser::Open("/nonexistent/Missing.ttf", error));
  EXPECT_NE(error.find("Missing.ttf"), std::string::npos) << error;
}

}  // namespace

#endif  // DIGEST_HAS_DESKTOP
