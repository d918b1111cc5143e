// What the software rasteriser costs per frame: the window and the screenshots draw every frame
// through it, so a frame like the game's must fit well inside 16 ms at the window's size.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/render/software/SoftwareDrawSurface.h"

namespace {

// The shipped level's shape: an S-shaped tube over most of the screen, 40 px wide at 540 x 960.
std::vector<engine::Vector2> TubePoints(float scale) {
  std::vector<engine::Vector2> points;
  for (int i = 0; i < 64; ++i) {
    const float t = static_cast<float>(i) / 63.0f;
    points.push_back({(270 + 180 * std::sin(t * 9.42f)) * scale, (170 + 600 * t) * scale});
  }
  return points;
}

void DrawFrame(engine::SoftwareDrawSurface& surface, const std::vector<engine::Vector2>& tube, float scale) {
  surface.Clear({0.11f, 0.08f, 0.11f, 1});
  surface.StrokePolyline(tube, 40 * scale, {0.6f, 0.35f, 0.4f, 1}, false);
  for (size_t i = 0; i < tube.size(); i += 6)
    surface.FillCircle(tube[i], 34 * scale, {0.36f, 0.2f, 0.11f, 1});
  surface.FillRect({130 * scale, 22 * scale, 280 * scale, 75 * scale}, {0.07f, 0.05f, 0.07f, 1});
  surface.FillRect({147 * scale, 35 * scale, 50 * scale, 50 * scale}, {0.65f, 0.53f, 0.16f, 1});
  surface.DrawText("125", {300 * scale, 60 * scale}, 48 * scale, {0.65f, 0.53f, 0.16f, 1},
                   engine::TextAlign::Center);
  surface.DrawText("TAP TO PLAY", {270 * scale, 680 * scale}, 60 * scale, engine::Color::White(),
                   engine::TextAlign::Center);
  surface.DrawText("+1", {200 * scale, 340 * scale}, 32 * scale, {1, 0.84f, 0, 0.5f},
                   engine::TextAlign::Center);
}

// Arg: the window's height (540 x 960 is the default window, 1080 x 1920 a phone's screen).
void BM_GameLikeFrame(benchmark::State& state) {
  const float scale = static_cast<float>(state.range(0)) / 960.0f;
  engine::SoftwareDrawSurface surface(static_cast<int>(540 * scale), static_cast<int>(960 * scale));
  const auto tube = TubePoints(scale);
  for (auto _ : state) {
    DrawFrame(surface, tube, scale);
    benchmark::DoNotOptimize(surface.Picture().Bytes());
  }
}
BENCHMARK(BM_GameLikeFrame)->Arg(960)->Arg(1920)->Unit(benchmark::kMillisecond);

void BM_Clear(benchmark::State& state) {
  engine::SoftwareDrawSurface surface(540, 960);
  for (auto _ : state) {
    surface.Clear({0.1f, 0.1f, 0.1f, 1});
    benchmark::DoNotOptimize(surface.Picture().Bytes());
  }
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMicrosecond);

void BM_Tube(benchmark::State& state) {
  engine::SoftwareDrawSurface surface(540, 960);
  const auto tube = TubePoints(1);
  for (auto _ : state) {
    surface.StrokePolyline(tube, 40, {0.6f, 0.35f, 0.4f, 1}, false);
    benchmark::DoNotOptimize(surface.Picture().Bytes());
  }
}
BENCHMARK(BM_Tube)->Unit(benchmark::kMicrosecond);

// The same tube shaded across its width (edge, body, highlight) in one pass.
void BM_ShadedTube(benchmark::State& state) {
  engine::SoftwareDrawSurface surface(540, 960);
  const auto tube = TubePoints(1);
  const engine::TubeShade shade{{0.35f, 0.2f, 0.22f, 1}, {0.6f, 0.35f, 0.4f, 1}, {0.85f, 0.7f, 0.72f, 1}};
  for (auto _ : state) {
    surface.StrokeTube(tube, 40, shade, false);
    benchmark::DoNotOptimize(surface.Picture().Bytes());
  }
}
BENCHMARK(BM_ShadedTube)->Unit(benchmark::kMicrosecond);

// The background: a vertical gradient over the whole window, in place of a clear.
void BM_GradientBackground(benchmark::State& state) {
  engine::SoftwareDrawSurface surface(540, 960);
  for (auto _ : state) {
    surface.FillRoundedRect({0, 0, 540, 960}, 0, {0.2f, 0.1f, 0.2f, 1}, {0.05f, 0.03f, 0.06f, 1});
    benchmark::DoNotOptimize(surface.Picture().Bytes());
  }
}
BENCHMARK(BM_GradientBackground)->Unit(benchmark::kMicrosecond);

// An upgrade button's body: a rounded rectangle with a gradient, 160 x 105 px.
void BM_RoundedButton(benchmark::State& state) {
  engine::SoftwareDrawSurface surface(540, 960);
  surface.Clear({0.1f, 0.1f, 0.1f, 1});
  for (auto _ : state) {
    surface.FillRoundedRect({190, 820, 160, 105}, 22, {0.95f, 0.6f, 0.4f, 1}, {0.75f, 0.4f, 0.25f, 1});
    benchmark::DoNotOptimize(surface.Picture().Bytes());
  }
}
BENCHMARK(BM_RoundedButton)->Unit(benchmark::kMicrosecond);

// A tap ripple: a ring of 60 px radius, 6 px wide, translucent.
void BM_Ring(benchmark::State& state) {
  engine::SoftwareDrawSurface surface(540, 960);
  surface.Clear({0.1f, 0.1f, 0.1f, 1});
  for (auto _ : state) {
    surface.StrokeCircle({270, 480}, 60, 6, {1, 1, 1, 0.5f});
    benchmark::DoNotOptimize(surface.Picture().Bytes());
  }
}
BENCHMARK(BM_Ring)->Unit(benchmark::kMicrosecond);

// One food's bulb as the track draws it (rim, body, a translucent glint), 14 px in radius as on the
// default window; the bulbs walk along a row so none lands on the same pixels twice running.
// Arg 1: through FillBulb (the kept pictures); arg 0: as three discs.
void BM_Bulb(benchmark::State& state) {
  engine::SoftwareDrawSurface surface(540, 960);
  surface.Clear({0.1f, 0.1f, 0.1f, 1});
  const engine::Color body{0.86f, 0.55f, 0.3f, 1}, rim{0.6f, 0.38f, 0.21f, 1}, glint{1, 1, 1, 0.55f};
  const bool kept = state.range(0) != 0;
  float x = 20;
  for (auto _ : state) {
    const engine::Vector2 c{x, 480};
    const float r = 14;
    if (kept) {
      surface.FillBulb(c, r, rim, body, glint);
    } else {
      surface.FillCircle(c, r, rim);
      surface.FillCircle({c.x, c.y - r * 0.06f}, r * 0.8f, body);
      surface.FillCircle({c.x - r * 0.3f, c.y - r * 0.36f}, r * 0.24f, glint);
    }
    x = x > 500 ? 20 : x + 3.7f;
    benchmark::DoNotOptimize(surface.Picture().Bytes());
  }
}
BENCHMARK(BM_Bulb)->Arg(1)->Arg(0)->Unit(benchmark::kNanosecond);

// A crowded track: 1,000 bulbs of four foods strung along the tube at 540 x 960, each at its own
// sub-pixel position, over a cleared frame (the clear is part of the figure).
// Arg 1: through FillBulb; arg 0: as three discs each.
void BM_ThousandBulbsFrame(benchmark::State& state) {
  engine::SoftwareDrawSurface surface(540, 960);
  const auto tube = TubePoints(1);
  const std::array<engine::Color, 4> foods{
      engine::Color{0.86f, 0.55f, 0.3f, 1}, engine::Color{0.4f, 0.75f, 0.3f, 1},
      engine::Color{0.9f, 0.3f, 0.35f, 1}, engine::Color{0.95f, 0.85f, 0.4f, 1}};
  std::vector<engine::Vector2> places;
  for (int i = 0; i < 1000; ++i) {
    const float t = static_cast<float>(i) * 0.063f;
    const auto at = static_cast<size_t>(i) % (tube.size() - 1);
    places.push_back({tube[at].x + 7.3f * std::sin(t), tube[at].y + 5.1f * std::cos(t * 1.7f)});
  }
  const bool kept = state.range(0) != 0;
  for (auto _ : state) {
    surface.Clear({0.11f, 0.08f, 0.11f, 1});
    for (size_t i = 0; i < places.size(); ++i) {
      const engine::Color body = foods[i % foods.size()];
      const engine::Color rim{body.r * 0.6f, body.g * 0.6f, body.b * 0.6f, 1}, glint{1, 1, 1, 0.6f};
      const engine::Vector2 c = places[i];
      const float r = 14;
      if (kept) {
        surface.FillBulb(c, r, rim, body, glint);
      } else {
        surface.FillCircle(c, r, rim);
        surface.FillCircle({c.x, c.y - r * 0.06f}, r * 0.8f, body);
        surface.FillCircle({c.x - r * 0.3f, c.y - r * 0.36f}, r * 0.24f, glint);
      }
    }
    benchmark::DoNotOptimize(surface.Picture().Bytes());
  }
}
BENCHMARK(BM_ThousandBulbsFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A translucent panel over the whole window (a dimmed background, a full-screen tap area).

void BM_TranslucentFullWindowRect(benchmark::State& state) {
  engine::SoftwareDrawSurface surface(540, 960);
  surface.Clear({0.1f, 0.1f, 0.1f, 1});
  for (auto _ : state) {
    surface.FillRect({0, 0, 540, 960}, {1, 1, 1, 0.01f});
    benchmark::DoNotOptimize(surface.Picture().Bytes());
  }
}
BENCHMARK(BM_TranslucentFullWindowRect)->Unit(benchmark::kMicrosecond);

void BM_BitmapText(benchmark::State& state) {
  engine::SoftwareDrawSurface surface(540, 960);
  for (auto _ : state) {
    surface.DrawText("TAP TO PLAY", {270, 680}, 60, engine::Color::White(), engine::TextAlign::Center);
    benchmark::DoNotOptimize(surface.Picture().Bytes());
  }
}
BENCHMARK(BM_BitmapText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
