// The main-thread queue in a frame: posting N items and draining them, untimed and with due times.
#include <benchmark/benchmark.h>

#include "engine/thread/MainThreadQueue.h"

namespace {

// One frame: N untimed posts (a small capture, as a report's is), then the drain.
void BM_PostAndDrainPerFrame(benchmark::State& state) {
  engine::MainThreadQueue queue;
  const auto n = static_cast<int>(state.range(0));
  long sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) queue.Post([&sum, i] { sum += i; });
    queue.Drain(0.0);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PostAndDrainPerFrame)->Arg(1000);

// The same with due times: half of them come due in this frame's drain.
void BM_PostAtAndDrainPerFrame(benchmark::State& state) {
  engine::MainThreadQueue queue;
  const auto n = static_cast<int>(state.range(0));
  long sum = 0;
  double now = 0;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) queue.PostAt(now + (i % 2) * 0.5, [&sum, i] { sum += i; });
    queue.Drain(now);
    now += 1.0;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PostAtAndDrainPerFrame)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
