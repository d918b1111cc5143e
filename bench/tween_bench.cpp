// Cost of the tween manager per frame: advancing many running tweens, and a steady stream of short
// tweens created and recycled every frame (the pop-up pattern).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Tweens;

void BM_AdvanceRunningFloatTweens(benchmark::State& state) {
  engine::Engine engine;  // owns the tweens
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<float> values(count);
  for (size_t i = 0; i < count; ++i) {
    Tweens::To([&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; }, 1.0f, 1e9f)
        .SetEase(engine::Ease::OutQuad);
  }
  for (auto _ : state) {
    Tweens::Update(0.016f, 0.016f);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
  Tweens::KillAll();
}
BENCHMARK(BM_AdvanceRunningFloatTweens)->Arg(100)->Arg(1000);

void BM_SteadyStreamOfShortTweens(benchmark::State& state) {
  engine::Engine engine;  // owns the tweens and their pool
  float value = 0;
  engine::Vector3 scale = engine::Vector3::One();
  const size_t before = Tweens::Stats().allocations;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.05f);
    }
    Tweens::Punch([&] { return scale; }, [&](engine::Vector3 v) { scale = v; }, {0.1f, 0.1f, 0.1f}, 0.05f);
    Tweens::Update(0.016f, 0.016f);
  }
  state.SetItemsProcessed(state.iterations() * 11);
  // Tween objects this run had to create: the peak alive at a time, not one per tween.
  state.counters["new_objects"] = static_cast<double>(Tweens::Stats().allocations - before);
  Tweens::KillAll();
}
BENCHMARK(BM_SteadyStreamOfShortTweens);

}  // namespace

BENCHMARK_MAIN();
