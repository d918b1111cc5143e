// What the software rasteriser costs per frame: the window and the screenshots draw every frame
// through it, so a frame like the game's must fit well inside 16 ms at the window's size.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/render/FoldingDrawSurface.h"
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

// A frame of play at 540 x 960 as the game draws one: an opaque clear, the shaded tube, 30 bulbs
// along it, the score panel, an upgrade button and some text; under a full-window dimmer of
// `dimmer` (its alpha 0: none).
void DrawPlayFrame(engine::IDrawSurface& surface, const std::vector<engine::Vector2>& tube, float dimmer,
                   int bulbs = 30) {
  surface.Clear({0.11f, 0.08f, 0.11f, 1});
  const engine::TubeShade shade{{0.35f, 0.2f, 0.22f, 1}, {0.6f, 0.35f, 0.4f, 1}, {0.85f, 0.7f, 0.72f, 1}};
  surface.StrokeTube(tube, 40, shade, false);
  const std::array<engine::Color, 4> foods{
      engine::Color{0.86f, 0.55f, 0.3f, 1}, engine::Color{0.4f, 0.75f, 0.3f, 1},
      engine::Color{0.9f, 0.3f, 0.35f, 1}, engine::Color{0.95f, 0.85f, 0.4f, 1}};
  for (int i = 0; i < bulbs; ++i) {
    const auto at = static_cast<size_t>(i * 2) % tube.size();
    const engine::Color body = foods[static_cast<size_t>(i) % foods.size()];
    const engine::Color rim{body.r * 0.6f, body.g * 0.6f, body.b * 0.6f, 1};
    surface.FillBulb({tube[at].x + 0.37f * static_cast<float>(i % 4), tube[at].y}, 14, rim, body,
                     {1, 1, 1, 0.6f});
  }
  surface.FillRoundedRect({120, 20, 300, 80}, 40, {0.2f, 0.12f, 0.2f, 0.9f}, {0.12f, 0.07f, 0.12f, 0.9f});
  surface.FillCircle({161, 60}, 22, {0.95f, 0.75f, 0.2f, 1});
  surface.DrawText("12.5K", {300, 60}, 44, {1, 0.9f, 0.6f, 1}, engine::TextAlign::Center);
  surface.FillRoundedRect({190, 820, 160, 105}, 22, {0.95f, 0.6f, 0.4f, 1}, {0.75f, 0.4f, 0.25f, 1});
  surface.DrawText("FASTER", {270, 872}, 30, engine::Color::White(), engine::TextAlign::Center);
  surface.DrawText("+1", {200, 340}, 32, {1, 0.84f, 0, 0.5f}, engine::TextAlign::Center);
  if (dimmer > 0) surface.FillRect({0, 0, 540, 960}, {0, 0, 0, dimmer});
}

// What a full-window dimmer adds to a frame of play. Arg 0: the frame drawn straight onto the
// surface, arg 1: the same with the dimmer blended; arg 2: the frame kept and folded
// (FoldingDrawSurface) without the dimmer, arg 3: with it, folded into the frame's colours.
void BM_DimmedPlayFrame(benchmark::State& state) {
  engine::SoftwareDrawSurface surface(540, 960);
  engine::FoldingDrawSurface folding;
  const auto tube = TubePoints(1);
  const bool kept = state.range(0) >= 2, dimmed = state.range(0) % 2 == 1;
  auto frame = [&] {
    if (kept) {
      folding.BeginFrame(surface);
      DrawPlayFrame(folding, tube, dimmed ? 0.6f : 0);
      folding.EndFrame();
    } else {
      DrawPlayFrame(surface, tube, dimmed ? 0.6f : 0);
    }
  };
  frame();  // the kept pictures made, and the dimmer seen once (a frame whose dimmer is new blends it)
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(surface.Picture().Bytes());
  }
  if (kept && dimmed && folding.FoldedLastFrame() != 1) state.SkipWithError("the dimmer was not folded");
}
BENCHMARK(BM_DimmedPlayFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The same frame under a fade: the dimmer's alpha changes every frame. Arg 0: drawn straight
// (blended); arg 1: through FoldingDrawSurface, which blends it too (its colour changed since the
// last frame and bulbs lie under it); arg 2: the fold done anyway, by hand, each frame's bulbs then
// drawn in colours never seen before (what that rule spares). Args 3 and 4: the frame without its
// bulbs, drawn straight and through FoldingDrawSurface, which folds the fade (the tube's colours
// are then worked out anew each frame).
engine::Color Dimmed(engine::Color c, float a) {
  return {c.r * (1 - a), c.g * (1 - a), c.b * (1 - a), c.a};
}
class DimmingSurface final : public engine::IDrawSurface {
 public:
  DimmingSurface(engine::IDrawSurface& target, float a) : _t(target), _a(a) {}
  [[nodiscard]] engine::Vector2 Size() const override { return _t.Size(); }
  void Clear(engine::Color c) override { _t.Clear(Dimmed(c, _a)); }
  void FillRect(const engine::Rect& r, engine::Color c) override { _t.FillRect(r, Dimmed(c, _a)); }
  void FillCircle(engine::Vector2 p, float r, engine::Color c) override {
    _t.FillCircle(p, r, Dimmed(c, _a));
  }
  void StrokePolyline(std::span<const engine::Vector2> p, float w, engine::Color c, bool closed) override {
    _t.StrokePolyline(p, w, Dimmed(c, _a), closed);
  }
  void DrawText(std::string_view s, engine::Vector2 p, float size, engine::Color c,
                engine::TextAlign a) override {
    _t.DrawText(s, p, size, Dimmed(c, _a), a);
  }
  void FillRoundedRect(const engine::Rect& r, float radius, engine::Color top,
                       engine::Color bottom) override {
    _t.FillRoundedRect(r, radius, Dimmed(top, _a), Dimmed(bottom, _a));
  }
  void StrokeTube(std::span<const engine::Vector2> p, float w, const engine::TubeShade& s,
                  bool closed) override {
    _t.StrokeTube(p, w, {Dimmed(s.edge, _a), Dimmed(s.body, _a), Dimmed(s.highlight, _a)}, closed);
  }
  void FillBulb(engine::Vector2 p, float r, engine::Color rim, engine::Color body,
                engine::Color glint) override {
    _t.FillBulb(p, r, Dimmed(rim, _a), Dimmed(body, _a), Dimmed(glint, _a));
  }

 private:
  engine::IDrawSurface& _t;
  float _a;
};
void BM_FadingDimmerPlayFrame(benchmark::State& state) {
  engine::SoftwareDrawSurface surface(540, 960);
  engine::FoldingDrawSurface folding;
  const auto tube = TubePoints(1);
  float alpha = 0.2f;
  for (auto _ : state) {
    alpha = alpha > 0.7f ? 0.2f : alpha + 0.001f;
    const int bulbs = state.range(0) >= 3 ? 0 : 30;
    if (state.range(0) == 1 || state.range(0) == 4) {
      folding.BeginFrame(surface);
      DrawPlayFrame(folding, tube, alpha, bulbs);
      folding.EndFrame();
    } else if (state.range(0) == 2) {
      DimmingSurface dimming(surface, alpha);
      DrawPlayFrame(dimming, tube, 0);
    } else {
      DrawPlayFrame(surface, tube, alpha, bulbs);
    }
    benchmark::DoNotOptimize(surface.Picture().Bytes());
  }
}
BENCHMARK(BM_FadingDimmerPlayFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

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
