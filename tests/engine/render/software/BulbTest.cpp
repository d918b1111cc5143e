// A bulb drawn from its kept picture against the three discs it stands for. The picture is kept
// for the centre rounded to the nearest 1/kBulbGrid pixel, so a pixel wholly inside or outside each
// disc must come out byte for byte as the discs leave it, and a pixel on a disc's edge may differ
// by what moving the disc that far can change: the edge's coverage moves by at most the distance
// moved, kSnap, times the disc's opacity, plus rounding. Against the discs at the rounded centre
// every pixel agrees, to one step (the inner discs' centres are worked out from a different whole
// part).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/software/SoftwareDrawSurface.h"

using namespace engine;

namespace {

constexpr int kW = 160, kH = 120;
// The farthest the rounding moves a centre: half a grid step in each axis.
const float kSnap = std::sqrt(2.0f) * 0.5f / static_cast<float>(SoftwareDrawSurface::kBulbGrid);

// Opaque stripes, so the edges blend over pixels of different colours.
void Backdrop(IDrawSurface& s) {
  s.Clear({0.1f, 0.08f, 0.12f, 1});
  for (int i = 0; i < 8; ++i)
    s.FillRect({static_cast<float>(i * 20), 0, 10, kH},
               {0.15f * static_cast<float>(i % 4), 0.9f - 0.1f * static_cast<float>(i), 0.5f, 1});
  s.FillRect({0, 50, kW, 9}, {0.95f, 0.95f, 0.9f, 1});
}

struct Colours {
  Color rim, body, glint;
};

void Discs(IDrawSurface& s, Vector2 c, float r, const Colours& k) {
  s.FillCircle(c, r, k.rim);
  s.FillCircle({c.x, c.y - r * 0.06f}, r * 0.8f, k.body);
  s.FillCircle({c.x - r * 0.3f, c.y - r * 0.36f}, r * 0.24f, k.glint);
}

Vector2 Snapped(Vector2 c) {
  const auto g = static_cast<float>(SoftwareDrawSurface::kBulbGrid);
  return {std::nearbyint(c.x * g) / g, std::nearbyint(c.y * g) / g};
}

int MaxStep(const Rgba8& a, const Rgba8& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

const Colours kFood{{0.52f, 0.33f, 0.18f, 1}, {0.86f, 0.55f, 0.3f, 1}, {1, 1, 1, 0.6f}};
const Colours kFading{{0.3f, 0.6f, 0.2f, 0.45f}, {0.5f, 0.9f, 0.3f, 0.45f}, {1, 1, 1, 0.27f}};
const Colours kMixed{{0.9f, 0.1f, 0.3f, 0.7f}, {0.2f, 0.3f, 0.9f, 1}, {1, 1, 1, 0}};

struct Case {
  Vector2 center;
  float radius;
  const Colours* colours;
};

// The kept picture, drawn twice (a miss, then a hit), against the three discs at the true centre.
TEST(BulbTest, KeptPicturesMatchTheDiscsInsideAndStayWithinTheBoundOnEdges) {
  const std::vector<Case> cases = {
      {{40.3f, 60.7f}, 14, &kFood},
      {{80.55f, 44.1f}, 14, &kFading},
      {{21.9f, 30.37f}, 2, &kFood},
      {{100.13f, 70.8f}, 3.3f, &kMixed},
      {{60.5f, 60.5f}, 7.25f, &kFading},
      {{75.02f, 58.6f}, 22.6f, &kMixed},
      {{80.7f, 60.2f}, 40, &kFood},
      {{80.4f, 61.9f}, 40, &kFading},
      // Clipped at each side and at a corner, and with the edge across the picture's side.
      {{146.3f, 60.6f}, 14, &kFood},
      {{1.7f, 80.2f}, 13.3f, &kFading},
      {{146.6f, 20.45f}, 13.3f, &kMixed},
      {{140.7f, 60.3f}, 40, &kFood},
      {{19.4f, 60.3f}, 40, &kFood},
      {{3.4f, 60.6f}, 14, &kFood},
      {{157.8f, 30.3f}, 9.5f, &kFood},
      {{70.2f, 2.9f}, 18, &kMixed},
      {{40.6f, 118.1f}, 25, &kFood},
      {{-10.3f, -6.8f}, 20, &kFading},
      {{158.4f, 119.6f}, 33, &kFood},
  };
  SoftwareDrawSurface kept(kW, kH), discs(kW, kH), snapped(kW, kH), backdrop(kW, kH);
  Backdrop(backdrop);
  int worst = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("bulb at " + std::to_string(c.center.x) + ", " + std::to_string(c.center.y) + " r " +
                 std::to_string(c.radius));
    const Colours& k = *c.colours;
    Backdrop(discs);
    Discs(discs, c.center, c.radius, k);
    Backdrop(snapped);
    Discs(snapped, Snapped(c.center), c.radius, k);
    for (int draw = 0; draw < 2; ++draw) {
      Backdrop(kept);
      kept.FillBulb(c.center, c.radius, k.rim, k.body, k.glint);
      ASSERT_NE(kept.Picture().Pixels(), backdrop.Picture().Pixels());
      const std::array<Vector2, 3> centres{
          c.center, Vector2{c.center.x, c.center.y - c.radius * 0.06f},
          Vector2{c.center.x - c.radius * 0.3f, c.center.y - c.radius * 0.36f}};
      const std::array<float, 3> radii{c.radius, c.radius * 0.8f, c.radius * 0.24f};
      const std::array<float, 3> alphas{k.rim.a, k.body.a, k.glint.a};
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          float edgeAlpha = 0;
          for (size_t d = 0; d < 3; ++d) {
            const float dx = static_cast<float>(x) + 0.5f - centres[d].x;
            const float dy = static_cast<float>(y) + 0.5f - centres[d].y;
            if (std::abs(std::sqrt(dx * dx + dy * dy) - radii[d]) <= 0.5f + kSnap + 1e-3f)
              edgeAlpha += alphas[d];
          }
          const Rgba8 got = kept.Picture().At(x, y), want = discs.Picture().At(x, y);
          // At the rounded centre, the same pixels but for the last bit of the inner discs' centres.
          ASSERT_LE(MaxStep(got, snapped.Picture().At(x, y)), 1) << "pixel " << x << ", " << y;
          if (edgeAlpha == 0) {
            ASSERT_EQ(got, want) << "inside pixel " << x << ", " << y;
            continue;
          }
          const int step = MaxStep(got, want);
          worst = std::max(worst, step);
          ASSERT_LE(step, static_cast<int>(255 * kSnap * edgeAlpha) + 3) << "edge pixel " << x << ", " << y;
        }
    }
  }
  ::testing::Test::RecordProperty("worst_edge_step", worst);
}

// A kept picture does not remember where it was made: one made clipped at a corner serves a whole
// bulb in the middle, and the other way round, exactly as a picture made there.
TEST(BulbTest, AKeptPictureDrawsAsOneMadeWhereItIsUsed) {
  const float r = 16;
  const Vector2 corner{2.3f, 117.55f}, middle{82.3f, 40.55f};  // the same quarter-pixel position
  for (const auto& [first, second] : {std::pair{corner, middle}, std::pair{middle, corner}}) {
    SoftwareDrawSurface reused(kW, kH), fresh(kW, kH);
    Backdrop(reused);
    reused.FillBulb(first, r, kFading.rim, kFading.body, kFading.glint);
    Backdrop(reused);
    reused.FillBulb(second, r, kFading.rim, kFading.body, kFading.glint);
    Backdrop(fresh);
    fresh.FillBulb(second, r, kFading.rim, kFading.body, kFading.glint);
    EXPECT_EQ(reused.Picture().Pixels(), fresh.Picture().Pixels());
  }
}

// Rows over pixels that are not opaque are drawn disc by disc at the rounded centre: over a
// transparent picture and over one with a half-transparent band through the bulb.
TEST(BulbTest, OverPixelsThatAreNotOpaqueItIsTheDiscsAtTheRoundedCentre) {
  const Vector2 c{60.4f, 50.8f};
  const float r = 20;
  for (const bool band : {false, true}) {
    SoftwareDrawSurface kept(kW, kH), discs(kW, kH);
    for (SoftwareDrawSurface* s : {&kept, &discs}) {
      s->Clear({0, 0, 0, 0});
      if (!band) continue;
      s->FillRect({0, 0, kW, 44}, {0.2f, 0.6f, 0.4f, 1});
      s->FillRect({0, 44, kW, 8}, {0.3f, 0.2f, 0.5f, 0.5f});
      s->FillRect({0, 52, kW, kH - 52}, {0.7f, 0.2f, 0.1f, 1});
    }
    kept.FillBulb(c, r, kFood.rim, kFood.body, kFood.glint);
    Discs(discs, Snapped(c), r, kFood);
    int worst = 0;
    for (size_t i = 0; i < kept.Picture().Pixels().size(); ++i)
      worst = std::max(worst, MaxStep(kept.Picture().Pixels()[i], discs.Picture().Pixels()[i]));
    EXPECT_LE(worst, 1) << (band ? "band" : "transparent");
  }
}

// Bulbs too large to keep, and bulbs far off the picture, are the discs themselves.
TEST(BulbTest, LargeAndFarBulbsAreTheDiscs) {
  const float big = SoftwareDrawSurface::kMaxKeptBulbRadius + 6;
  for (const auto& [c, r] : {std::pair{Vector2{80.3f, 60.6f}, big}, std::pair{Vector2{3e7f, 60.5f}, 14.0f},
                             std::pair{Vector2{-3e7f, 4e7f}, 5e7f}}) {
    SoftwareDrawSurface kept(kW, kH), discs(kW, kH);
    Backdrop(kept);
    Backdrop(discs);
    kept.FillBulb(c, r, kFood.rim, kFood.body, kFood.glint);
    Discs(discs, c, r, kFood);
    EXPECT_EQ(kept.Picture().Pixels(), discs.Picture().Pixels());
    EXPECT_EQ(kept.KeptBulbBytes(), 0u);
  }
}

// The kept pictures stay within their budget however many colours go by, the least recently drawn
// making room, and an evicted bulb comes back as it was.
TEST(BulbTest, KeptPicturesStayWithinTheirBudget) {
  SoftwareDrawSurface surface(kW, kH), fresh(kW, kH);
  const Vector2 c{80.3f, 60.6f};
  const float r = 40;
  size_t most = 0;
  for (int i = 0; i < 300; ++i) {
    const float t = static_cast<float>(i) / 300.0f;
    surface.FillBulb(c, r, {t, 0.3f, 0.2f, 1}, {0.5f, t, 0.3f, 1}, {1, 1, 1, 0.5f});
    most = std::max(most, surface.KeptBulbBytes());
  }
  EXPECT_LE(most, SoftwareDrawSurface::kKeptBulbBytes);
  EXPECT_GT(most, SoftwareDrawSurface::kKeptBulbBytes / 2);  // it did fill up
  Backdrop(surface);
  Backdrop(fresh);
  surface.FillBulb(c, r, {0, 0.3f, 0.2f, 1}, {0.5f, 0, 0.3f, 1}, {1, 1, 1, 0.5f});
  fresh.FillBulb(c, r, {0, 0.3f, 0.2f, 1}, {0.5f, 0, 0.3f, 1}, {1, 1, 1, 0.5f});
  EXPECT_EQ(surface.Picture().Pixels(), fresh.Picture().Pixels());
}

}  // namespace
