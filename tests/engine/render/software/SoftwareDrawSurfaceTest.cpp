/*
 * Draws the basic shapes and text on a small software surface and reads single pixels back. The
 * fixture starts each test from opaque black, and its helpers classify a pixel as full red,
 * untouched or neither. Expected values follow from pixel centres lying at half coordinates, with
 * edges softened by partial coverage. Further tests cover straight-alpha blending, text placement,
 * the built-in font standing in for a failing rasteriser, and shapes with non-finite or enormous
 * numbers.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "engine/render/software/SoftwareDrawSurface.h"

using namespace engine;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlack{0, 0, 0, 1};

class SoftwareDrawSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { surface.Clear(kBlack); }

  [[nodiscard]] Rgba8 At(int x, int y) const { return surface.Picture().At(x, y); }
  [[nodiscard]] bool Red(int x, int y) const { return At(x, y) == Rgba8{255, 0, 0, 255}; }
  [[nodiscard]] bool Untouched(int x, int y) const { return At(x, y) == Rgba8{0, 0, 0, 255}; }
  // Counts partly covered edge pixels as whole ones, so for round shapes it comes out somewhat
  // above the true area.
  [[nodiscard]] int TouchedCount() const {
    int n = 0;
    for (const Rgba8& p : surface.Picture().Pixels()) n += p == Rgba8{0, 0, 0, 255} ? 0 : 1;
    return n;
  }

  SoftwareDrawSurface surface{100, 100};
};

TEST_F(SoftwareDrawSurfaceTest, ClearFillsEveryPixelWithTheColourAsGiven) {
  surface.Clear({0, 0.5f, 1, 0.25f});
  EXPECT_EQ(surface.Size(), (Vector2{100, 100}));
  // 0.5 * 255 = 127.5 rounds up to 128 and 63.75 to 64. The alpha of 64 also shows that clearing
  // replaces the opaque black and does not blend over it.
  for (const Rgba8& p : surface.Picture().Pixels()) ASSERT_EQ(p, (Rgba8{0, 128, 255, 64}));
}

TEST_F(SoftwareDrawSurfaceTest, ARectangleCoversExactlyItsPixelsFromTheTopLeft) {
  // The far sides are exclusive: columns 10 to 39 and rows 20 to 59, 1200 pixels.
  surface.FillRect({10, 20, 30, 40}, kRed);
  EXPECT_TRUE(Red(10, 20));
  EXPECT_TRUE(Red(39, 59));
  EXPECT_TRUE(Untouched(9, 20));
  EXPECT_TRUE(Untouched(40, 20));
  EXPECT_TRUE(Untouched(10, 19));
  EXPECT_TRUE(Untouched(10, 60));
  EXPECT_EQ(TouchedCount(), 30 * 40);
}

TEST_F(SoftwareDrawSurfaceTest, ARectangleEdgeOnHalfAPixelCoversItHalf) {
  // The span from 10.5 to 15.5 covers half of columns 10 and 15 and all of 11 to 14.
  surface.FillRect({10.5f, 10, 5, 5}, {1, 1, 1, 1});
  EXPECT_NEAR(At(10, 12).r, 128, 1);
  EXPECT_EQ(At(11, 12).r, 255);
  EXPECT_NEAR(At(15, 12).r, 128, 1);
  EXPECT_TRUE(Untouched(16, 12));
}

TEST_F(SoftwareDrawSurfaceTest, ACircleFillsItsDiscAndNothingBeyond) {
  surface.FillCircle({50, 50}, 10, kRed);
  EXPECT_TRUE(Red(50, 50));
  EXPECT_TRUE(Red(41, 50));  // centre 9.5 px away
  EXPECT_TRUE(Red(50, 58));
  EXPECT_TRUE(Untouched(61, 50));  // centre 11.5 px away
  EXPECT_TRUE(Untouched(57, 57));  // outside along the diagonal
  const double area = 3.14159 * 10 * 10;
  // The soft edge reaches about 10.5 px out, an area of some 346 pixels against 314 for the disc;
  // the tolerance of about 38 leaves room for it.
  EXPECT_NEAR(TouchedCount(), area, area * 0.12);
}

TEST_F(SoftwareDrawSurfaceTest, APolylineIsATubeWithRoundEnds) {
  const std::array<Vector2, 2> line{Vector2{10, 50}, Vector2{90, 50}};
  // The width is the full thickness, so the tube reaches 5 px from its line. Row 46 is 3.5 px off
  // and solid, row 44 is 5.5 px off and bare. Pixel (94, 45) is 6.4 px from the end point, outside
  // a round cap.
  surface.StrokePolyline(line, 10, kRed, false);
  EXPECT_TRUE(Red(50, 46));
  EXPECT_TRUE(Red(50, 53));
  EXPECT_TRUE(Untouched(50, 44));
  EXPECT_TRUE(Untouched(50, 56));
  EXPECT_TRUE(Red(93, 50));        // inside the round cap
  EXPECT_TRUE(Untouched(97, 50));  // beyond it
  EXPECT_TRUE(Untouched(94, 45));  // a square cap would cover this corner
}

TEST_F(SoftwareDrawSurfaceTest, ADiagonalSegmentCoversItsBandOnly) {
  const std::array<Vector2, 2> line{Vector2{10, 10}, Vector2{90, 90}};
  surface.StrokePolyline(line, 6, kRed, false);
  EXPECT_TRUE(Red(50, 50));
  EXPECT_TRUE(Red(52, 50));  // 1.4 px off the line
  EXPECT_TRUE(Untouched(56, 50));
  EXPECT_TRUE(Untouched(50, 56));
}

TEST_F(SoftwareDrawSurfaceTest, ATranslucentPolylineIsBlendedOnceWhereItsSegmentsOverlap) {
  const std::array<Vector2, 3> corner{Vector2{10, 50}, Vector2{50, 50}, Vector2{50, 90}};
  surface.StrokePolyline(corner, 10, {1, 1, 1, 0.5f}, false);
  // Blending each segment by itself would give the joint 0.75 of white, about 191, where a single
  // blend gives 128.
  EXPECT_NEAR(At(50, 50).r, 128, 1);  // the joint, covered by both segments
  EXPECT_NEAR(At(30, 50).r, 128, 1);
  EXPECT_NEAR(At(50, 70).r, 128, 1);
}

TEST_F(SoftwareDrawSurfaceTest, AClosedPolylineJoinsItsEnds) {
  const std::array<Vector2, 3> triangle{Vector2{20, 20}, Vector2{80, 20}, Vector2{20, 80}};
  surface.StrokePolyline(triangle, 4, kRed, false);
  // The second edge is the line x + y = 100, and this pixel's centre (50.5, 49.5) lies right on
  // it.
  EXPECT_TRUE(Red(50, 49));        // on the second edge
  EXPECT_TRUE(Untouched(20, 50));  // on the closing edge
  surface.StrokePolyline(triangle, 4, kRed, true);
  EXPECT_TRUE(Red(20, 50));
}

TEST_F(SoftwareDrawSurfaceTest, OnePointIsADotAndNoPointsNothing) {
  const std::array<Vector2, 1> dot{Vector2{30, 30}};
  surface.StrokePolyline(dot, 8, kRed, false);
  EXPECT_TRUE(Red(30, 30));
  EXPECT_TRUE(Untouched(36, 30));
  surface.Clear(kBlack);
  surface.StrokePolyline({}, 8, kRed, false);
  EXPECT_EQ(TouchedCount(), 0);
}

TEST_F(SoftwareDrawSurfaceTest, SourceOverBlendingWithStraightAlpha) {
  surface.FillRect({0, 0, 10, 10}, {1, 1, 1, 0.5f});
  EXPECT_EQ(At(5, 5), (Rgba8{128, 128, 128, 255}));

  // Over a transparent picture the colour stays pure and the alphas combine.
  surface.Clear(Color::Clear());
  surface.FillRect({0, 0, 10, 10}, {1, 0, 0, 0.5f});
  EXPECT_EQ(At(5, 5), (Rgba8{255, 0, 0, 128}));
  surface.FillRect({0, 0, 10, 10}, {0, 0, 1, 0.5f});
  const Rgba8 p = At(5, 5);
  // The alphas combine to 0.5 + 0.5 * 0.5 = 0.75, or 191. Red keeps 0.25 / 0.75 of the colour, a
  // third of 255 = 85.
  EXPECT_NEAR(p.a, 191, 1);
  EXPECT_NEAR(p.b, 170, 1);  // 0.5 / 0.75 of the top colour
  EXPECT_NEAR(p.r, 85, 1);

  surface.FillRect({0, 0, 10, 10}, {0, 1, 0, 0});  // fully transparent: nothing
  EXPECT_EQ(At(5, 5), p);
}

TEST_F(SoftwareDrawSurfaceTest, TextIsCentredVerticallyAndAlignedOnItsAnchor) {
  // Returns the first and last touched column and row, both inclusive. It scans the whole picture,
  // so the surface must be cleared between texts.
  auto bounds = [&] {
    int x0 = 1000, x1 = -1, y0 = 1000, y1 = -1;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (!Untouched(x, y))
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    return std::array<int, 4>{x0, x1, y0, y1};
  };
  surface.DrawText("HI", {50, 50}, 20, Color::White(), TextAlign::Center);
  auto centred = bounds();
  EXPECT_NEAR((centred[0] + centred[1]) / 2.0, 50, 2);
  // The capitals' middle sits near the anchor's height.
  EXPECT_NEAR((centred[2] + centred[3]) / 2.0, 50, 3);
  EXPECT_GT(centred[1] - centred[0], 10);

  surface.Clear(kBlack);
  surface.DrawText("HH", {20, 50}, 20, Color::White(), TextAlign::Left);
  EXPECT_NEAR(bounds()[0], 20, 1);
  surface.Clear(kBlack);
  surface.DrawText("HH", {80, 50}, 20, Color::White(), TextAlign::Right);
  // The anchor at x = 80 is the text's right side, and the last pixel left of it is column 79.
  EXPECT_NEAR(bounds()[1], 79, 1);
}

// A text rasteriser that fails, as a font that cannot be opened would: the built-in font stands in.
class FailingRasteriser final : public ITextRasteriser {
 public:
  // Reports failure without writing to the mask; the counter lets the test see that it was asked
  // exactly once before the built-in font took over.
  bool Rasterise(std::string_view, float, TextMask&) override {
    ++calls;
    return false;
  }
  int calls = 0;
};

TEST_F(SoftwareDrawSurfaceTest, AFailingTextRasteriserFallsBackToTheBuiltInFont) {
  FailingRasteriser failing;
  surface.SetTextRasteriser(&failing);
  surface.DrawText("A", {50, 50}, 20, Color::White(), TextAlign::Center);
  EXPECT_EQ(failing.calls, 1);
  EXPECT_GT(TouchedCount(), 10);
}

TEST_F(SoftwareDrawSurfaceTest, NonFiniteOrFarAwayShapesDrawNothingAndDoNotCrash) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  surface.FillRect({nan, 0, 10, 10}, kRed);
  surface.FillRect({0, 0, inf, 10}, kRed);
  surface.FillRect({0, 0, -10, 10}, kRed);
  surface.FillCircle({50, 50}, nan, kRed);
  surface.FillCircle({inf, 50}, 5, kRed);
  const std::array<Vector2, 2> bad{Vector2{0, 0}, Vector2{nan, 50}};
  surface.StrokePolyline(bad, 5, kRed, false);
  const std::array<Vector2, 2> line{Vector2{0, 0}, Vector2{50, 50}};
  surface.StrokePolyline(line, nan, kRed, false);
  surface.StrokePolyline(line, -3, kRed, false);
  surface.DrawText("x", {nan, 5}, 12, kRed, TextAlign::Left);
  surface.DrawText("x", {5, 5}, inf, kRed, TextAlign::Left);
  // One count serves for all the calls above, so it must come before the long lines below, which
  // may paint.
  EXPECT_EQ(TouchedCount(), 0);

  const std::array<Vector2, 2> huge{Vector2{-1e30f, -1e30f}, Vector2{1e30f, 1e30f}};
  surface.StrokePolyline(huge, 4, kRed, false);  // beyond any precision: only must not crash
  const std::array<Vector2, 2> far{Vector2{-1e7f, -1e7f}, Vector2{1e7f, 1e7f}};
  surface.StrokePolyline(far, 4, kRed, false);  // crosses the surface along its diagonal
  EXPECT_TRUE(Red(50, 50));
  // About 7 px off the diagonal, against a half width of 2. It also shows that neither long line
  // flooded the picture.
  EXPECT_TRUE(Untouched(50, 60));
  // Enormous but finite, unlike the infinite width above: the right side is -1e30 + 2e30 = 1e30,
  // so the rectangle is clipped to the surface and fills it.
  surface.FillRect({-1e30f, -1e30f, 2e30f, 2e30f}, kRed);
  EXPECT_EQ(TouchedCount(), 100 * 100);
}

}  // namespace
