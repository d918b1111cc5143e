// A frame kept by FoldingDrawSurface and drawn onto the software rasteriser at its end against the
// same calls drawn straight onto it: where a full-window dimmer was folded into the colours of the
// calls under it, every channel lies within kFoldSteps of the blended one; where it was not, the
// pictures are the same bytes.
#include "engine/render/FoldingDrawSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/software/SoftwareDrawSurface.h"

using namespace engine;

namespace {

constexpr int kW = 160, kH = 120;

using Draw = std::function<void(IDrawSurface&)>;

std::vector<Vector2> Wave(float y, float amplitude) {
  std::vector<Vector2> points;
  for (int i = 0; i < 20; ++i) {
    const float t = static_cast<float>(i) / 19.0f;
    points.push_back({-10 + 180 * t, y + amplitude * std::sin(t * 7.0f)});
  }
  return points;
}

const TubeShade kShade{{0.35f, 0.2f, 0.22f, 1}, {0.6f, 0.35f, 0.4f, 1}, {0.85f, 0.7f, 0.72f, 1}};

// Every kind of call, opaque and translucent, on fractions of pixels and across the edges.
void Everything(IDrawSurface& s) {
  s.FillRect({10.3f, 8.6f, 50.5f, 30.2f}, {0.9f, 0.3f, 0.2f, 1});
  s.FillRect({40.7f, 20.1f, 60.4f, 40.3f}, {0.2f, 0.6f, 0.95f, 0.45f});
  s.FillCircle({120.3f, 30.6f}, 17.4f, {0.95f, 0.8f, 0.1f, 1});
  s.FillCircle({30.2f, 80.7f}, 0.4f, {1, 1, 1, 1});
  s.FillCircle({100.5f, 70.5f}, 25, {0.1f, 0.9f, 0.4f, 0.3f});
  s.StrokePolyline(Wave(60, 12), 6.5f, {0.8f, 0.2f, 0.8f, 1}, false);
  s.StrokePolyline(Wave(95, 6), 0.7f, {1, 1, 1, 0.8f}, false);
  const std::vector<Vector2> triangle{{20, 100}, {60, 90}, {45, 115.5f}};
  s.StrokePolyline(triangle, 3, {0.3f, 0.9f, 0.9f, 0.6f}, true);
  s.StrokeTube(Wave(40, 20), 18, kShade, false);
  s.StrokeTube(Wave(75, 10), 9, {{0.2f, 0.2f, 0.8f, 0.5f}, {0.4f, 0.4f, 0.9f, 0.7f}, {1, 1, 1, 0.9f}}, false);
  s.DrawText("DIGEST 42", {80, 15}, 14, {1, 1, 1, 1}, TextAlign::Center);
  s.DrawText("+7", {150, 100}, 20, {1, 0.84f, 0, 0.5f}, TextAlign::Left);
  s.FillRoundedRect({60.4f, 80.2f, 70.3f, 30.6f}, 9, {0.95f, 0.6f, 0.4f, 1}, {0.55f, 0.3f, 0.15f, 1});
  s.FillRoundedRect({5, 30, 40, 25}, 6, {0.2f, 0.1f, 0.3f, 0.7f}, {0.9f, 0.9f, 0.2f, 0.35f});
  s.StrokeCircle({80.4f, 60.3f}, 30, 4.5f, {1, 1, 1, 0.5f});
  s.StrokeCircle({140, 10}, 12, 2, {0.9f, 0.1f, 0.1f, 1});
  for (int i = 0; i < 8; ++i) {
    const auto f = static_cast<float>(i);
    s.FillBulb({15 + 19.3f * f, 50 + 3.1f * f}, 6 + f, {0.5f, 0.3f, 0.15f, 1}, {0.86f, 0.55f, 0.3f, 1},
               {1, 1, 1, 0.55f});
  }
  s.FillBulb({70, 100}, 9, {0.3f, 0.5f, 0.2f, 0.6f}, {0.4f, 0.75f, 0.3f, 0.6f}, {1, 1, 1, 0.3f});
  // Across the edges and wholly outside.
  s.FillRect({-20, -5, 40, 20}, {0.1f, 0.2f, 0.9f, 0.7f});
  s.FillCircle({kW + 3.0f, kH - 4.0f}, 12, {0.9f, 0.9f, 0.9f, 1});
  s.FillRoundedRect({kW - 15.0f, -10, 40, 40}, 8, {0.5f, 0.9f, 0.5f, 1}, {0.2f, 0.4f, 0.2f, 1});
  s.StrokeCircle({-5, kH + 5.0f}, 20, 6, {1, 0.5f, 0, 0.8f});
  s.FillBulb({kW - 2.0f, 3}, 10, {0.6f, 0.2f, 0.2f, 1}, {0.9f, 0.3f, 0.35f, 1}, {1, 1, 1, 0.6f});
  s.DrawText("EDGE", {-8, kH - 3.0f}, 16, {0.2f, 1, 0.6f, 1}, TextAlign::Left);
  s.FillCircle({-500, -500}, 30, {1, 0, 0, 1});
}

void Backdrop(IDrawSurface& s) {
  s.Clear({0.11f, 0.08f, 0.11f, 1});
}
// As the game's camera draws it: two opaque bands with a gradient, meeting on a whole row.
void GradientBackdrop(IDrawSurface& s) {
  s.FillRoundedRect({0, 0, kW, 50}, 0, {0.1f, 0.06f, 0.11f, 1}, {0.23f, 0.14f, 0.25f, 1});
  s.FillRoundedRect({0, 50, kW, kH - 50}, 0, {0.23f, 0.14f, 0.25f, 1}, {0.08f, 0.04f, 0.09f, 1});
}
void Dimmer(IDrawSurface& s, Color c) {
  s.FillRect({0, 0, kW, kH}, c);
}

struct Frame {
  const char* name;
  Draw draw;
  int folded;  // the dimmers FoldingDrawSurface folds once the frame has been seen
};

const std::vector<Frame>& Frames() {
  static const std::vector<Frame> frames = {
      {"black dimmer over everything",
       [](IDrawSurface& s) {
         Backdrop(s);
         Everything(s);
         Dimmer(s, {0, 0, 0, 0.6f});
       },
       1},
      {"tinted faint dimmer over everything",
       [](IDrawSurface& s) {
         Backdrop(s);
         Everything(s);
         Dimmer(s, {0.9f, 0.4f, 0.7f, 0.13f});
       },
       1},
      {"almost opaque white dimmer",
       [](IDrawSurface& s) {
         Backdrop(s);
         Everything(s);
         Dimmer(s, {1, 1, 1, 0.996f});
       },
       1},
      {"barely there dimmer",
       [](IDrawSurface& s) {
         Backdrop(s);
         Everything(s);
         Dimmer(s, {0.2f, 0.9f, 0.1f, 0.003f});
       },
       1},
      {"dimmer larger than the window, over a gradient backdrop",
       [](IDrawSurface& s) {
         GradientBackdrop(s);
         Everything(s);
         s.FillRect({-30.5f, -2, kW + 100.0f, kH + 2.5f}, {0.05f, 0.02f, 0.1f, 0.75f});
       },
       1},
      {"a dimmer drawn as a square rounded rectangle in one colour",
       [](IDrawSurface& s) {
         Backdrop(s);
         Everything(s);
         s.FillRoundedRect({0, 0, kW, kH}, 0, {0.1f, 0, 0.2f, 0.5f}, {0.1f, 0, 0.2f, 0.5f});
       },
       1},
      {"two stacked dimmers",
       [](IDrawSurface& s) {
         Backdrop(s);
         Everything(s);
         Dimmer(s, {0, 0, 0, 0.5f});
         Dimmer(s, {0.8f, 0.1f, 0.1f, 0.35f});
       },
       2},
      {"drawing after a dimmer, and a second dimmer over that",
       [](IDrawSurface& s) {
         Backdrop(s);
         Everything(s);
         Dimmer(s, {0, 0, 0, 0.7f});
         s.FillRoundedRect({20, 20, 120, 80}, 12, {0.3f, 0.2f, 0.35f, 1}, {0.2f, 0.1f, 0.25f, 0.9f});
         s.DrawText("PAUSED", {80, 40}, 18, {1, 1, 1, 1}, TextAlign::Center);
         s.FillCircle({80, 75}, 14, {0.3f, 0.9f, 0.4f, 0.8f});
         s.FillBulb({50, 75}, 8, {0.5f, 0.3f, 0.15f, 1}, {0.86f, 0.55f, 0.3f, 1}, {1, 1, 1, 0.55f});
         Dimmer(s, {1, 1, 1, 0.2f});
         s.StrokeCircle({80, 75}, 20, 3, {1, 1, 1, 0.6f});
       },
       2},
      {"an opaque clear midway: the dimmers under it and over it",
       [](IDrawSurface& s) {
         s.Clear({0.5f, 0.2f, 0.2f, 0.5f});
         Everything(s);
         Dimmer(s, {0, 0, 0, 0.4f});  // over translucent pixels: drawn
         Backdrop(s);
         Everything(s);
         Dimmer(s, {0, 0, 0.2f, 0.55f});
       },
       1},
  };
  return frames;
}

// The largest difference of any channel between two pictures of one size.
int MostApart(const RgbaImage& a, const RgbaImage& b) {
  int most = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const Rgba8 p = a.At(x, y), q = b.At(x, y);
      most = std::max(
          {most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
    }
  return most;
}

// One frame drawn through the fold onto a cleared picture.
void DrawFolded(FoldingDrawSurface& folding, SoftwareDrawSurface& target, const Draw& draw) {
  target.Clear(Color::Clear());
  folding.BeginFrame(target);
  draw(folding);
  folding.EndFrame();
}

TEST(FoldingDrawSurfaceTest, FoldedDimmersLeaveWhatBlendingThemLeavesWithinTheRoundingBound) {
  int mostOverall = 0;
  for (const Frame& frame : Frames()) {
    SCOPED_TRACE(frame.name);
    SoftwareDrawSurface straight(kW, kH), folded(kW, kH);
    frame.draw(straight);
    // As a surface's first frame, then as a frame whose dimmers were there the frame before.
    FoldingDrawSurface folding;
    for (int pass = 0; pass < 2; ++pass) {
      DrawFolded(folding, folded, frame.draw);
      EXPECT_EQ(folding.FoldedLastFrame(), frame.folded);
      EXPECT_EQ(folding.DrawnLastFrame(), 0);
      const int most = MostApart(straight.Picture(), folded.Picture());
      EXPECT_LE(most, FoldingDrawSurface::kFoldSteps);
      mostOverall = std::max(mostOverall, most);
    }
  }
  // The bound is tight: some frame comes to it (a looser one would hide a real change).
  EXPECT_EQ(mostOverall, FoldingDrawSurface::kFoldSteps);
}

// Frames the fold does not apply to are drawn call for call: the same bytes.
TEST(FoldingDrawSurfaceTest, ADimmerOverPixelsNotKnownOpaqueOrNotOverTheWholeWindowIsDrawnAsItCame) {
  const std::vector<std::pair<const char*, Draw>> frames = {
      {"a translucent clear",
       [](IDrawSurface& s) {
         s.Clear({0.1f, 0.1f, 0.3f, 0.8f});
         Everything(s);
         Dimmer(s, {0, 0, 0, 0.5f});
       }},
      {"no clear",
       [](IDrawSurface& s) {
         Everything(s);
         Dimmer(s, {0, 0, 0, 0.5f});
       }},
      {"a translucent clear after the opaque one",
       [](IDrawSurface& s) {
         Backdrop(s);
         s.Clear({0.1f, 0.1f, 0.3f, 0.5f});
         Everything(s);
         Dimmer(s, {0, 0, 0, 0.5f});
       }},
      {"a backdrop with a gap of half a row",
       [](IDrawSurface& s) {
         s.FillRect({0, 0, kW, 50.5f}, {0.2f, 0.2f, 0.2f, 1});
         s.FillRect({0, 51, kW, kH - 51.0f}, {0.2f, 0.2f, 0.2f, 1});
         Everything(s);
         Dimmer(s, {0, 0, 0, 0.5f});
       }},
      {"a backdrop with rounded corners",
       [](IDrawSurface& s) {
         s.FillRoundedRect({0, 0, kW, kH}, 4, {0.2f, 0.2f, 0.2f, 1}, {0.3f, 0.3f, 0.3f, 1});
         Everything(s);
         Dimmer(s, {0, 0, 0, 0.5f});
       }},
      {"a dimmer a pixel short of the window",
       [](IDrawSurface& s) {
         Backdrop(s);
         Everything(s);
         s.FillRect({1, 0, kW, kH}, {0, 0, 0, 0.5f});
       }},
  };
  for (const auto& [name, draw] : frames) {
    SCOPED_TRACE(name);
    SoftwareDrawSurface straight(kW, kH), folded(kW, kH);
    draw(straight);
    FoldingDrawSurface folding;
    for (int pass = 0; pass < 2; ++pass) {
      DrawFolded(folding, folded, draw);
      EXPECT_EQ(folding.FoldedLastFrame(), 0);
      EXPECT_EQ(MostApart(straight.Picture(), folded.Picture()), 0);
    }
  }
}

// A dimmer whose colour changes every frame (a fade) is blended while bulbs lie under it, as
// their pictures are kept per colour; once it holds still it is folded, and so is it on the
// surface's first frame. Without bulbs the fade is folded throughout.
TEST(FoldingDrawSurfaceTest, AFadeOverBulbsIsBlendedAndFoldedOnceItHoldsStill) {
  auto frame = [](float alpha, bool bulbs) {
    return [alpha, bulbs](IDrawSurface& s) {
      Backdrop(s);
      s.StrokeTube(Wave(60, 20), 18, kShade, false);
      if (bulbs)
        s.FillBulb({80.3f, 60.2f}, 9, {0.5f, 0.3f, 0.15f, 1}, {0.86f, 0.55f, 0.3f, 1}, {1, 1, 1, 0.55f});
      Dimmer(s, {0, 0, 0, alpha});
      s.FillBulb({20, 20}, 9, {0.5f, 0.3f, 0.15f, 1}, {0.86f, 0.55f, 0.3f, 1}, {1, 1, 1, 0.55f});  // over it
    };
  };
  struct Step {
    float alpha;
    bool foldedOverBulbs;
  };
  // A first frame folds; the first frame at 0.3 is new, so it is blended like the one before.
  const Step steps[] = {{0.1f, true}, {0.2f, false}, {0.3f, false}, {0.3f, true}, {0.3f, true}};
  for (const bool bulbs : {true, false}) {
    FoldingDrawSurface folding;
    SoftwareDrawSurface folded(kW, kH);
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(bulbs ? "bulbs under it, " : "no bulbs under it, ") +
                   std::to_string(step.alpha));
      SoftwareDrawSurface straight(kW, kH);
      frame(step.alpha, bulbs)(straight);
      folding.BeginFrame(folded);
      frame(step.alpha, bulbs)(folding);
      folding.EndFrame();
      const bool fold = !bulbs || step.foldedOverBulbs;
      EXPECT_EQ(folding.FoldedLastFrame(), fold ? 1 : 0);
      EXPECT_EQ(folding.DrawnLastFrame(), fold ? 0 : 1);
      const int most = MostApart(straight.Picture(), folded.Picture());
      if (fold)
        EXPECT_LE(most, FoldingDrawSurface::kFoldSteps);
      else
        EXPECT_EQ(most, 0);
    }
  }
}

}  // namespace
