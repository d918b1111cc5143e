// Costs of the utilities: abbreviating an amount (called for every label update of the money
// display), with the heap allocations it makes; and a frame of running snapshot tweens, each a
// sequence of a position, a rotation and a scale tween on its own object.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "tests/support/AllocationCounter.h"
#include "utility/Utils.h"
#include "utility/snapshots/SnapshotExtensions.h"

namespace {

using Vantro::Keldra::Common::Utility::Utils;

// A spread of amounts, from plain units to two-letter suffixes.
constexpr double kAmounts[] = {0.5,    7,      999,  1234,    1999,   2.5e6,
                               3.75e9, 1.2e12, 1e15, 4.56e20, 7.8e45, 1.5e100};
constexpr size_t kAmountCount = sizeof(kAmounts) / sizeof(kAmounts[0]);

void BM_FormatNumber(benchmark::State& state) {
  size_t i = 0;
  testsupport::AllocationCounter::Start();
  for (auto _ : state) {
    std::string text = Utils::FormatNumber(kAmounts[i]);
    benchmark::DoNotOptimize(text.data());
    if (++i == kAmountCount) i = 0;
  }
  const size_t allocations = testsupport::AllocationCounter::Stop();
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FormatNumber);

void BM_SnapshotTweenFrame(benchmark::State& state) {
  using Vantro::Keldra::Common::Snapshotting::Snapshot;
  using Vantro::Keldra::Common::Snapshotting::SnapshotExtensions;
  engine::Engine world;
  const auto count = static_cast<size_t>(state.range(0));
  const Snapshot target({5, 2, 0}, engine::Quaternion::Euler(0, 0, 90), {2, 2, 2});
  for (size_t i = 0; i < count; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Tweened");
    // Long enough that no tween ends during the run.
    SnapshotExtensions::DOOrient(go, target, 1e9f).SetAllEase(engine::Ease::InOutQuad).Build().Play();
  }
  engine::Tweens::Update(0.016f, 0.016f);  // start-up: the tweens read their start values
  testsupport::AllocationCounter::Start();
  for (auto _ : state) engine::Tweens::Update(0.016f, 0.016f);
  const size_t allocations = testsupport::AllocationCounter::Stop();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(count),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  engine::Tweens::KillAll();
}
BENCHMARK(BM_SnapshotTweenFrame)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
