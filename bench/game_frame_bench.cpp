// What one frame of the shipped game costs to draw in software, as the window and the screenshots
// draw it: the game scene after a minute of greedy autoplay (tracks with food, floating numbers,
// the score panel and the upgrade buttons), drawn by FrameDrawer with the front-end's font.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Autoplayer.h"
#include "app/FrameDrawer.h"
#include "app/Registration.h"
#include "app/Screenshot.h"
#include "engine/Engine.h"
#include "engine/render/FoldingDrawSurface.h"
#include "engine/render/software/SoftwareDrawSurface.h"
#include "game/digestion/Bowel.h"
#include "game/flow/States.h"
#include "game/score/ScoreManager.h"
#include "game/screen/UiManager.h"
#include "game/upgrades/UpgradeManager.h"

namespace {

// The shipped game after a minute of greedy autoplay, on a memory store (nothing is saved).
std::unique_ptr<engine::Engine> PlayedForAMinute() {
  engine::EngineOptions options;
  options.assetsDir = DIGEST_DEFAULT_ASSETS_DIR;
  auto engine = std::make_unique<engine::Engine>(std::move(options));
  digest::app::RegisterAllTypes();
  digest::app::InstallStartupHooks();
  engine->Start();
  digest::app::Autoplayer player;
  for (int i = 0; i < 60 * 60; ++i) {
    player.BeforeFrame();
    engine->Step(1.0f / 60.0f);
  }
  return engine;
}

// Arg: the surface's height (540 x 960 is the default window, 1080 x 1920 a phone's screen).
void BM_ShippedGameFrame(benchmark::State& state) {
  auto engine = PlayedForAMinute();
  const auto height = static_cast<int>(state.range(0));
  engine::SoftwareDrawSurface surface(height * 9 / 16, height);
  std::unique_ptr<engine::ITextRasteriser> font = digest::app::OpenFrontEndFont();
  surface.SetTextRasteriser(font.get());
  digest::app::FrameDrawer drawer;
  for (auto _ : state) {
    drawer.DrawFolded(surface);
    benchmark::DoNotOptimize(surface.Picture().Bytes());
  }
  engine->Quit();
  engine.reset();
}
BENCHMARK(BM_ShippedGameFrame)->Arg(960)->Arg(1920)->Unit(benchmark::kMillisecond);

// The same frame under a dimmer over the whole window (the simulated ad's curtain, 0.97 opaque).
// Args: the height; 0 the frame and the dimmer drawn straight onto the surface (the dimmer
// blended), 1 the frame drawn as the window draws it, the dimmer folded into it.
void BM_ShippedGameFrameUnderDimmer(benchmark::State& state) {
  auto engine = PlayedForAMinute();
  const auto height = static_cast<int>(state.range(0));
  engine::SoftwareDrawSurface surface(height * 9 / 16, height);
  std::unique_ptr<engine::ITextRasteriser> font = digest::app::OpenFrontEndFont();
  surface.SetTextRasteriser(font.get());
  digest::app::FrameDrawer drawer;
  engine::FoldingDrawSurface folding;
  const engine::Vector2 size = surface.Size();
  const engine::Color curtain{0.07f, 0.07f, 0.09f, 0.97f};
  const bool folded = state.range(1) != 0;
  for (auto _ : state) {
    if (folded) {
      folding.BeginFrame(surface);
      drawer.Draw(folding);
      folding.FillRect({0, 0, size.x, size.y}, curtain);
      folding.EndFrame();
    } else {
      drawer.Draw(surface);
      surface.FillRect({0, 0, size.x, size.y}, curtain);
    }
    benchmark::DoNotOptimize(surface.Picture().Bytes());
  }
  if (folded && folding.FoldedLastFrame() != 1) state.SkipWithError("the dimmer was not folded");
  engine->Quit();
  engine.reset();
}
BENCHMARK(BM_ShippedGameFrameUnderDimmer)
    ->Args({960, 0})
    ->Args({960, 1})
    ->Args({1920, 0})
    ->Args({1920, 1})
    ->Unit(benchmark::kMillisecond);

// The anchor: clearing a surface of the same size, the least any frame costs.
void BM_ClearFrame(benchmark::State& state) {
  const auto height = static_cast<int>(state.range(0));
  engine::SoftwareDrawSurface surface(height * 9 / 16, height);
  for (auto _ : state) {
    surface.Clear({0.11f, 0.08f, 0.11f, 1});
    benchmark::DoNotOptimize(surface.Picture().Bytes());
  }
}
BENCHMARK(BM_ClearFrame)->Arg(960)->Arg(1920)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
