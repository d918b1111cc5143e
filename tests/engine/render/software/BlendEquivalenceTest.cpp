// The software rasteriser blends in integers and draws shapes' wholly covered runs at once; the
// reference draws every pixel in floats as the rasteriser once did. On a table of shapes over
// opaque, transparent and half-transparent pictures the two may differ by one step per channel
// (rounding), never more.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/software/SoftwareDrawSurface.h"
#include "tests/engine/render/software/ReferenceDrawSurface.h"

using namespace engine;

namespace {

// A small square keeps comparing every pixel of every case cheap; the shapes' coordinates are
// chosen to fit it or to cross its edges on purpose.
constexpr int kSide = 120;

// Painting through the drawing interface lets one entry run unchanged on both rasterisers.
struct Background {
  const char* name;
  std::function<void(IDrawSurface&)> paint;
};

struct Shape {
  const char* name;
  std::function<void(IDrawSurface&)> draw;
};

// Opaque stripes on whole pixels: both rasterisers write them exactly alike, and the shapes over
// them blend onto pixels of different colours.
void Stripes(IDrawSurface& s) {
  s.Clear({0.1f, 0.08f, 0.12f, 1});
  // Six stripes, each 10 wide, start at x = 0, 20, up to 100, and the clear colour shows in the
  // gaps. Red cycles through 0, 0.2 and 0.4 while green falls from 0.9 to 0.15, so no two stripes
  // match.
  for (int i = 0; i < 6; ++i)
    s.FillRect({static_cast<float>(i * 20), 0, 10, kSide},
               {0.2f * static_cast<float>(i % 3), 0.9f - 0.15f * static_cast<float>(i), 0.5f, 1});
  // A light bar over rows 60 to 66 crosses every stripe and gap.
  s.FillRect({0, 60, kSide, 7}, {0.95f, 0.95f, 0.9f, 1});
}

// The points run from x = 10 to 110 and swing 35 either side of y = 60. Six radians is nearly a
// full period, so the line bends both ways. Dividing by 23, not 24, makes the last t exactly 1.
std::vector<Vector2> Curve() {
  std::vector<Vector2> points;
  for (int i = 0; i < 24; ++i) {
    const float t = static_cast<float>(i) / 23.0f;
    points.push_back({10 + 100 * t, 60 + 35 * std::sin(t * 6.0f)});
  }
  return points;
}

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
      {"translucent rectangle on fractions",
       [](IDrawSurface& s) {
         // The edges lie at 10.3, 12.7, 60.9 and 45.9, so all four cut through pixels and need
         // partial coverage.
         s.FillRect({10.3f, 12.7f, 50.6f, 33.2f}, {0.9f, 0.3f, 0.2f, 0.6f});
       }},
      {"faint rectangle over everything",
       [](IDrawSurface& s) {
         // At alpha 0.01 a channel moves by at most 255 * 0.01 = 2.55 steps, so rounding makes up
         // a large share of the result.
         s.FillRect({0, 0, kSide, kSide}, {1, 1, 1, 0.01f});
       }},
      {"opaque circle",
       [](IDrawSurface& s) {
         s.FillCircle({40.3f, 50.6f}, 14, {0.86f, 0.55f, 0.3f, 1});
       }},
      {"large circle past the edge",
       [](IDrawSurface& s) {
         // The circle reaches x = 134.76 and y = -13.66, beyond the right and top edges, so its
         // covered runs have to be clipped.
         s.FillCircle({100.2f, 20.9f}, 34.56f, {0.6f, 0.38f, 0.21f, 1});
       }},
      {"translucent circle",
       [](IDrawSurface& s) {
         s.FillCircle({60.5f, 60.5f}, 8.29f, {1, 1, 1, 0.65f});
       }},
      {"circle under a pixel",
       [](IDrawSurface& s) {
         // With a diameter of 0.6 no pixel is wholly covered, which leaves the fast path no full
         // run to draw.
         s.FillCircle({30.7f, 30.2f}, 0.3f, {1, 0, 0, 1});
       }},
      {"backdrop gradient",
       [](IDrawSurface& s) {
         // Two gradients with square corners meet at row 47, a whole pixel, and together fill the
         // picture.
         s.FillRoundedRect({0, 0, kSide, 47}, 0, {0.2f, 0.1f, 0.2f, 1}, {0.3f, 0.2f, 0.25f, 1});
         s.FillRoundedRect({0, 47, kSide, kSide - 47}, 0, {0.3f, 0.2f, 0.25f, 1}, {0.05f, 0.03f, 0.06f, 1});
       }},
      {"button body",
       [](IDrawSurface& s) {
         s.FillRoundedRect({12.5f, 20.3f, 80, 59.8f}, 22, {0.95f, 0.6f, 0.4f, 1}, {0.75f, 0.4f, 0.25f, 1});
       }},
      {"translucent shadow",
       [](IDrawSurface& s) {
         s.FillRoundedRect({8.4f, 30, 100.2f, 40}, 20.62f, {0, 0, 0, 0.16f}, {0, 0, 0, 0.16f});
       }},
      {"gloss fading out",
       [](IDrawSurface& s) {
         // Alpha falls to 0 at the bottom, so colour and opacity both change from row to row.
         s.FillRoundedRect({24.4f, 21.9f, 76.2f, 44.8f}, 13.12f, {1, 1, 1, 0.45f}, {1, 1, 1, 0});
       }},
      {"corners under a pixel",
       [](IDrawSurface& s) {
         s.FillRoundedRect({20.2f, 20.6f, 30.3f, 9.7f}, 0.4f, {0, 1, 0, 1}, {0, 0, 1, 1});
       }},
      {"pill",
       [](IDrawSurface& s) {
         // The radius of 500 is far beyond half the height, 10.75, so it cannot be used as given.
         s.FillRoundedRect({20, 40, 70, 21.5f}, 500, {1, 0, 0, 1}, {1, 0, 0, 1});
       }},
      {"rounded rectangle off the corner",
       [](IDrawSurface& s) {
         // The origin is negative on both axes, so drawing starts outside the picture. Alpha also
         // differs between top and bottom.
         s.FillRoundedRect({-10.5f, -5.2f, 70, 40}, 15, {0.2f, 0.6f, 0.9f, 0.8f}, {0.9f, 0.6f, 0.2f, 1});
       }},
      {"thin sliver",
       [](IDrawSurface& s) {
         // The sliver spans y = 90.25 to 90.85, inside a single pixel row, so no row is fully
         // covered.
         s.FillRoundedRect({5.5f, 90.25f, 100, 0.6f}, 3, {1, 1, 0, 1}, {1, 1, 0, 1});
       }},
      {"ripple",
       [](IDrawSurface& s) {
         s.StrokeCircle({60, 60}, 46.11f, 5.8f, {1, 1, 1, 0.53f});
       }},
      {"thin ring",
       [](IDrawSurface& s) {
         s.StrokeCircle({43.5f, 66}, 8.04f, 1.7f, {0.9f, 0.8f, 0.2f, 1});
       }},
      {"translucent polyline",
       [](IDrawSurface& s) {
         const auto points = Curve();
         // At alpha 0.95 a joint painted twice would come out different from one painted once, so
         // the overlaps of the segments are compared too.
         s.StrokePolyline(points, 8.6f, {0.3f, 0.9f, 0.4f, 0.95f}, false);
       }},
      {"shaded tube",
       [](IDrawSurface& s) {
         const auto points = Curve();
         s.StrokeTube(points, 21.6f,
                      {{0.35f, 0.2f, 0.22f, 1}, {0.6f, 0.35f, 0.4f, 1}, {0.85f, 0.7f, 0.72f, 1}}, false);
       }},
      {"translucent text",
       [](IDrawSurface& s) {
         s.DrawText("Lv 3 +1", {60, 60}, 21, {1, 0.84f, 0, 0.6f}, TextAlign::Center);
       }},
      {"text off the left edge",
       [](IDrawSurface& s) {
         // Left-aligned text at x = -4 begins outside the picture, so its first columns must be
         // skipped without shifting the rest.
         s.DrawText("180", {-4, 100}, 32, Color::White(), TextAlign::Left);
       }},
  };
  return shapes;
}

TEST(BlendEquivalenceTest, EveryShapeIsWithinOneStepOfTheFloatingPointPathOnEveryBackground) {
  const std::array<Background, 3> backgrounds{{
      {"opaque stripes", Stripes},
      {"transparent", [](IDrawSurface& s) { s.Clear(Color::Clear()); }},
      {"half transparent",
       [](IDrawSurface& s) {
         // Here the alpha already in the picture takes part in the blend, which neither an opaque
         // nor an empty background shows.
         s.Clear({0.2f, 0.3f, 0.4f, 0.5f});
       }},
  }};
  for (const Background& background : backgrounds)
    for (const Shape& shape : Shapes()) {
      SCOPED_TRACE(std::string(shape.name) + " over " + background.name);
      SoftwareDrawSurface fast(kSide, kSide);
      reference::ReferenceDrawSurface exact(kSide, kSide);
      background.paint(fast);
      background.paint(exact);
      // Starting from identical pixels means that any later difference comes from the shape alone.
      // A mismatch stops the whole test, since further comparisons would mean nothing.
      ASSERT_EQ(fast.Picture().Pixels(), exact.Picture().Pixels()) << "the backgrounds differ";
      // This has to be a copy: the reference surface is drawn on next, and `changed` counts
      // against the state before that.
      const std::vector<Rgba8> before = exact.Picture().Pixels();
      shape.draw(fast);
      shape.draw(exact);
      const auto& got = fast.Picture().Pixels();
      const auto& want = exact.Picture().Pixels();
      int worst = 0, changed = 0;
      size_t worstAt = 0;
      for (size_t i = 0; i < want.size(); ++i) {
        // A pixel's distance is its largest channel difference, not the sum, so one step in all
        // four channels still counts as one.
        const int d = std::max({std::abs(got[i].r - want[i].r), std::abs(got[i].g - want[i].g),
                                std::abs(got[i].b - want[i].b), std::abs(got[i].a - want[i].a)});
        // The strict comparison keeps the first pixel with the worst difference, and the comma
        // puts both assignments under the condition.
        if (d > worst) worst = d, worstAt = i;
        changed += want[i] == before[i] ? 0 : 1;
      }
      EXPECT_GT(changed, 0) << "the shape drew nothing: the case proves nothing";
      // The index runs row by row, so 7265 would be reported as (65, 60), because 60 * 120 + 65 =
      // 7265.
      EXPECT_LE(worst, 1) << "at pixel (" << worstAt % kSide << ", " << worstAt / kSide << ")";
    }
}

}  // namespace
