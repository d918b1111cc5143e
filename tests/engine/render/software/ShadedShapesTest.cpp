// The drawing interface's shaded shapes: rounded gradient rectangles, rings and shaded tubes, in the
// software rasteriser and in the fallbacks every backend inherits.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/DrawSurface.h"
#include "engine/render/software/SoftwareDrawSurface.h"

using namespace engine;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

// Each test gets its own 100 x 100 surface, cleared to opaque black. "Untouched" means still
// exactly that black, so a shape drawn in opaque black would not be noticed, while a faint edge
// pixel counts as touched as soon as one channel moves by a step.
class ShadedShapesTest : public ::testing::Test {
 protected:
  void SetUp() override { surface.Clear(kBlack); }
  [[nodiscard]] Rgba8 At(int x, int y) const { return surface.Picture().At(x, y); }
  [[nodiscard]] bool Untouched(int x, int y) const { return At(x, y) == Rgba8{0, 0, 0, 255}; }
  [[nodiscard]] int TouchedCount() const {
    int n = 0;
    for (const Rgba8& p : surface.Picture().Pixels()) n += p == Rgba8{0, 0, 0, 255} ? 0 : 1;
    return n;
  }

  SoftwareDrawSurface surface{100, 100};
};

TEST_F(ShadedShapesTest, ARoundedRectangleCutsItsCornersAndShadesFromTopToBottom) {
  // Covers columns 10 to 69 and rows 20 to 59. The top left arc is centred on (20, 30), and pixels
  // are judged at their centres: (10, 20) lies 13.4 px from it, well beyond the radius of 10.
  surface.FillRoundedRect({10, 20, 60, 40}, 10, kRed, kBlue);
  EXPECT_TRUE(Untouched(10, 20)) << "the corner pixel lies outside the arc";
  EXPECT_TRUE(Untouched(69, 59));
  EXPECT_EQ(At(40, 20).a, 255);
  EXPECT_GT(At(40, 20).r, 245) << "the top row is the top colour";
  EXPECT_GT(At(40, 59).b, 245) << "the bottom row is the bottom colour";
  // The centre of row 40 is 20.5 px down a 40 px gradient, so red is about 0.49 * 255 = 124, not
  // 128; the tolerance of 4 allows for that.
  EXPECT_NEAR(At(40, 40).r, 128, 4) << "halfway down, halfway between";
  EXPECT_NEAR(At(40, 40).b, 128, 4);
  EXPECT_EQ(At(10, 40).r, At(40, 40).r) << "the straight sides are fully covered";
  EXPECT_TRUE(Untouched(9, 40));
  EXPECT_TRUE(Untouched(70, 40));
  // The arc: a pixel of the corner square near its centre is covered, one near the corner is not.
  EXPECT_GT(At(13, 23).r + At(13, 23).b, 200);
  // Pixel (11, 21) is 12.0 px from the arc's centre and so outside, while (13, 23) above is 9.2 px
  // away and inside.
  EXPECT_TRUE(Untouched(11, 21));
}

TEST_F(ShadedShapesTest, WithoutRadiusOrGradientItIsExactlyARectangle) {
  SoftwareDrawSurface plain(100, 100);
  plain.Clear(kBlack);
  // Neither surface is cleared between rectangles, so the translucent layers pile up on both and
  // one comparison at the end covers whole edges, fractional edges and clipping at the surface's
  // sides.
  for (const Rect& r : {Rect{10, 20, 30, 40}, Rect{10.5f, 20.25f, 30.5f, 7}, Rect{-5, -5, 200, 200}}) {
    surface.FillRoundedRect(r, 0, {1, 0.5f, 0, 0.6f}, {1, 0.5f, 0, 0.6f});
    plain.FillRect(r, {1, 0.5f, 0, 0.6f});
  }
  EXPECT_EQ(surface.Picture().Pixels(), plain.Picture().Pixels());
}

TEST_F(ShadedShapesTest, ARadiusBeyondHalfTheShorterSideMakesARoundEndedShape) {
  // The radius is cut to half the shorter side, 20 / 2 = 10, which puts the left arc's centre at
  // (30, 50). Pixel (21, 50) is 8.5 px from it and covered; (21, 41) is 12.0 px away and not.
  surface.FillRoundedRect({20, 40, 60, 20}, 500, kRed, kRed);  // radius 10: a pill
  EXPECT_EQ(At(50, 50), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(At(21, 50).r, 255) << "the round end reaches the left side at mid height";
  EXPECT_TRUE(Untouched(21, 41));
  EXPECT_TRUE(Untouched(78, 58));
}

TEST_F(ShadedShapesTest, ARingCoversItsBandAndLeavesItsMiddle) {
  // The width straddles the circle, so the band runs from 18 to 22 px from the centre. Pixel (60,
  // 50), about 10.5 px out, falls in the hole and (74, 50), about 24.5 px out, falls beyond the
  // ring.
  surface.StrokeCircle({50, 50}, 20, 4, kRed);
  EXPECT_EQ(At(70, 50).r, 255);  // on the circle, right
  EXPECT_EQ(At(50, 29).r, 255);  // on the circle, top (pixel centre 20.5 px away)
  EXPECT_TRUE(Untouched(50, 50));
  EXPECT_TRUE(Untouched(60, 50));
  EXPECT_TRUE(Untouched(74, 50));
  EXPECT_TRUE(Untouched(50, 25));
  const int touched = TouchedCount();
  // The area is pi * (506.25 - 306.25), about 628 pixels, and the count may be off by a tenth
  // because pixels only partly on the band are counted whole.
  const double band = 3.14159 * (22.5 * 22.5 - 17.5 * 17.5);  // with its half-pixel soft edges
  EXPECT_NEAR(touched, band, band * 0.1);
}

TEST_F(ShadedShapesTest, ATubeIsHighlightedAlongItsMiddleAndDarkAtItsRim) {
  const std::array<Vector2, 3> points{Vector2{10, 50}, Vector2{50, 50}, Vector2{90, 50}};
  const TubeShade shade{kBlue, {0, 1, 0, 1}, kRed};
  // Half the width is 20, so distances from the line at y = 50 read as fractions of that. Row 49
  // is 0.5 px off, row 38 is 11.5 px off (0.575 of the way out), row 31 is 18.5 px off, and row 28
  // at 21.5 px is past the soft edge.
  surface.StrokeTube(points, 40, shade, false);
  EXPECT_EQ(At(50, 49), (Rgba8{255, 0, 0, 255})) << "the centre line is the highlight";
  EXPECT_EQ(At(50, 38).g, 255) << "over half way to the rim is the body";
  EXPECT_GT(At(50, 31).b, 200) << "next to the rim is nearly the edge colour";
  EXPECT_LT(At(50, 31).g, 60);
  EXPECT_TRUE(Untouched(50, 28));
  EXPECT_EQ(At(50, 38), At(50, 61)) << "both sides alike";
}

TEST_F(ShadedShapesTest, ATubeCoversThePixelsOfTheSameStrokeWhereverItsSegmentsMeet) {
  // A bend and a sharp turn, where segments overlap; one colour everywhere, so only coverage counts.
  const std::array<Vector2, 5> points{Vector2{10, 80}, Vector2{40, 20}, Vector2{55, 70}, Vector2{90, 60},
                                      Vector2{60, 50}};
  SoftwareDrawSurface stroke(100, 100);
  stroke.Clear(kBlack);
  stroke.StrokePolyline(points, 11, {1, 1, 1, 0.8f}, true);
  surface.StrokeTube(points, 11, {{1, 1, 1, 0.8f}, {1, 1, 1, 0.8f}, {1, 1, 1, 0.8f}}, true);
  int differing = 0, covered = 0;
  // White over black makes the red channel a direct measure of coverage, up to 0.8 * 255 = 204. No
  // pixel may differ by more than 3, and those differing by more than 1 must be fewer than a
  // twentieth of the covered ones.
  for (size_t i = 0; i < stroke.Picture().Pixels().size(); ++i) {
    const int a = stroke.Picture().Pixels()[i].r, b = surface.Picture().Pixels()[i].r;
    EXPECT_LE(std::abs(a - b), 3) << "pixel " << i % 100 << "," << i / 100;
    differing += std::abs(a - b) > 1;
    covered += a != 0;
  }
  EXPECT_LT(differing, covered / 20) << "beyond a level of rounding, only a few edge pixels differ";
  // A second tube starts from a clean slate: nothing of the first one's distances is left over.
  surface.Clear(kBlack);
  const std::array<Vector2, 2> shortTube{Vector2{10, 10}, Vector2{20, 10}};
  surface.StrokeTube(shortTube, 4, {kRed, kRed, kRed}, false);
  EXPECT_TRUE(Untouched(50, 20));
  EXPECT_EQ(At(15, 10).r, 255);
}

TEST_F(ShadedShapesTest, BadShapesDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The calls up to the count share one picture, so a single stray pixel from one of them fails
  // the test. The count does not tell which call drew it.
  surface.FillRoundedRect({nan, 0, 10, 10}, 3, kRed, kBlue);
  surface.FillRoundedRect({0, 0, 10, -10}, 3, kRed, kBlue);
  surface.FillRoundedRect({0, 0, 10, 10}, 3, Color::Clear(), Color::Clear());
  surface.StrokeCircle({50, 50}, nan, 3, kRed);
  surface.StrokeCircle({50, 50}, 10, inf, kRed);
  surface.StrokeCircle({50, 50}, -1, 3, kRed);
  // The first point is valid; one bad point is enough to drop the whole tube.
  const std::array<Vector2, 2> bad{Vector2{0, 0}, Vector2{nan, 50}};
  surface.StrokeTube(bad, 5, {kRed, kRed, kRed}, false);
  const std::array<Vector2, 2> line{Vector2{0, 0}, Vector2{50, 50}};
  surface.StrokeTube(line, -2, {kRed, kRed, kRed}, false);
  surface.StrokeTube({}, 5, {kRed, kRed, kRed}, false);
  EXPECT_EQ(TouchedCount(), 0);
  surface.FillRoundedRect({20, 20, 10, 10}, nan, kRed, kRed);  // a radius that is not a number: square
  EXPECT_EQ(At(20, 20).r, 255);
  const std::array<Vector2, 2> far{Vector2{-1e7f, -1e7f}, Vector2{1e7f, 1e7f}};
  surface.StrokeTube(far, 4, {kRed, kRed, kRed}, false);  // crosses the surface along its diagonal
  EXPECT_EQ(At(70, 70).r, 255);
  const std::array<Vector2, 2> huge{Vector2{-1e30f, -1e30f}, Vector2{1e30f, 1e30f}};
  // Squaring 1e30 overflows a float to infinity. No pixel is checked after this call, since
  // finishing is all that is asked.
  surface.StrokeTube(huge, 4, {kRed, kRed, kRed}, false);  // beyond any precision: must not crash
}

// A backend that draws only the core calls, as a new one would: what the fallbacks give it.
class CoreOnlySurface final : public IDrawSurface {
 public:
  // Keeps the number of points and not the span, which only refers to the caller's storage and may
  // dangle once the call returns.
  struct Stroke {
    size_t points;
    float width;
    Color color;
    bool closed;
  };
  [[nodiscard]] Vector2 Size() const override { return {100, 100}; }
  void Clear(Color) override {}
  void FillRect(const Rect& rect, Color color) override { rects.push_back({rect, color}); }
  void FillCircle(Vector2, float, Color) override {}
  void StrokePolyline(std::span<const Vector2> points, float width, Color color, bool closed) override {
    strokes.push_back({points.size(), width, color, closed});
    // front() on an empty span is undefined, hence the check; an empty stroke leaves the previous
    // first point in place.
    if (!points.empty()) firstPoint = points.front();
  }
  void DrawText(std::string_view, Vector2, float, Color, TextAlign) override {}

  std::vector<std::pair<Rect, Color>> rects;
  std::vector<Stroke> strokes;
  Vector2 firstPoint;
};

TEST(DrawSurfaceFallbackTest, ABackendWithOnlyTheCoreCallsStillDrawsEveryShape) {
  CoreOnlySurface core;
  core.FillRoundedRect({1, 2, 3, 4}, 2, {1, 0, 0, 1}, {0, 0, 1, 0.5f});
  ASSERT_EQ(core.rects.size(), 1u);
  EXPECT_EQ(core.rects[0].first, (Rect{1, 2, 3, 4}));
  // The fallback draws one plain rectangle in the mean of the two colours, alpha included: (1 +
  // 0.5) / 2 = 0.75. The corner radius is lost.
  EXPECT_EQ(core.rects[0].second, (Color{0.5f, 0, 0.5f, 0.75f}));

  core.StrokeCircle({50, 50}, 10, 2, kRed);
  ASSERT_EQ(core.strokes.size(), 1u);
  // The ring becomes a closed polyline of 48 points, starting at angle 0: 50 + 10 = 60 across, 50
  // down.
  EXPECT_EQ(core.strokes[0].points, 48u);
  EXPECT_TRUE(core.strokes[0].closed);
  EXPECT_NEAR(core.firstPoint.x, 60, 1e-4);
  EXPECT_NEAR(core.firstPoint.y, 50, 1e-4);

  core.strokes.clear();
  const std::array<Vector2, 2> line{Vector2{0, 0}, Vector2{50, 50}};
  core.StrokeTube(line, 40, {kBlue, kRed, Color::White()}, false);
  // Three strokes over the same line at full, three quarter and quarter width: 40, 30 and 10. The
  // order matters, as each narrower stroke must be painted over the wider one before it: edge,
  // body, then highlight.
  ASSERT_EQ(core.strokes.size(), 3u);
  EXPECT_EQ(core.strokes[0].width, 40);
  EXPECT_EQ(core.strokes[0].color, kBlue);
  EXPECT_EQ(core.strokes[1].width, 30);
  EXPECT_EQ(core.strokes[1].color, kRed);
  EXPECT_EQ(core.strokes[2].width, 10);
  EXPECT_EQ(core.strokes[2].color, Color::White());
}

}  // namespace

// Tubes are measured once and kept, and so are their colours in a shade: a tube drawn again, after
// others, in another shade, after more tubes than are kept, or on a resized surface, comes out
// exactly as on a surface that never drew anything else.
TEST(KeptTubesTest, ATubeDrawnAgainIsTheSameAsOneDrawnFresh) {
  // Equal offsets give equal points, in a new vector for each call. At offset 0 the wave dips just
  // above the top side, and on the 80 px wide surface its last point, x = 87, lies beyond the
  // right side, so clipped tubes are compared as well.
  auto tubeAt = [](float offset) {
    std::vector<Vector2> points;
    for (int i = 0; i < 12; ++i)
      points.push_back(
          {10 + 7.0f * static_cast<float>(i), 20 + offset + 25 * std::sin(static_cast<float>(i))});
    return points;
  };
  const TubeShade shade{kBlue, {0, 1, 0, 1}, {1, 0, 0, 0.6f}};
  const TubeShade pink{{0.5f, 0.2f, 0.3f, 1}, {0.9f, 0.5f, 0.6f, 1}, {1, 0.9f, 0.9f, 1}};
  // The expected pixels come from a new surface that has drawn nothing else, so no kept tube can
  // influence them.
  auto fresh = [&](int w, int h, float offset, float width, const TubeShade& in) {
    SoftwareDrawSurface s(w, h);
    s.Clear(kBlack);
    s.StrokeTube(tubeAt(offset), width, in, false);
    return s.Picture().Pixels();
  };
  SoftwareDrawSurface surface(100, 100);
  struct Case {
    const char* what;
    int w, h;
    float offset, width;
    const TubeShade* shade;
  };
  // The order is part of the test, because one surface runs through the whole list. Neighbouring
  // rows mostly change one thing at a time (shade, offset, width or size), so a kept tube reused
  // without comparing that property would show up.
  const Case cases[] = {{"first", 100, 100, 0, 14, &shade},     {"again", 100, 100, 0, 14, &shade},
                        {"recoloured", 100, 100, 0, 14, &pink}, {"blue again", 100, 100, 0, 14, &shade},
                        {"moved", 100, 100, 9, 14, &shade},     {"wider", 100, 100, 9, 20, &shade},
                        {"back", 100, 100, 0, 14, &shade},      {"resized", 80, 120, 0, 14, &shade},
                        {"again", 80, 120, 0, 14, &shade}};
  for (const Case& c : cases) {
    // Resized only when the size changes, so the last "again" row draws on the surface just as the
    // "resized" row left it.
    if (surface.Picture().Width() != c.w || surface.Picture().Height() != c.h) surface.Resize(c.w, c.h);
    surface.Clear(kBlack);
    surface.StrokeTube(tubeAt(c.offset), c.width, *c.shade, false);
    EXPECT_EQ(surface.Picture().Pixels(), fresh(c.w, c.h, c.offset, c.width, *c.shade)) << c.what;
  }
  // More distinct tubes than are kept, then the first again.
  for (int i = 0; i < 12; ++i) {
    // The highlight is translucent, so without clearing, the previous tube would show through and
    // spoil the comparison.
    surface.Clear(kBlack);
    surface.StrokeTube(tubeAt(static_cast<float>(i)), 10, shade, false);
    EXPECT_EQ(surface.Picture().Pixels(), fresh(80, 120, static_cast<float>(i), 10, shade)) << "tube " << i;
  }
  surface.Clear(kBlack);
  // Offset 0 was also drawn in the loop above, but at width 10; this one is 14 wide and must not
  // be given the narrower tube's pixels.
  surface.StrokeTube(tubeAt(0), 14, shade, false);
  EXPECT_EQ(surface.Picture().Pixels(), fresh(80, 120, 0, 14, shade)) << "the first, measured anew";
}
