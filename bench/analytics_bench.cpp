// An analytics event's cost on the main thread: the service stamps it and hands it to the writer
// thread, which does the SQLite work; and that work itself, per event, in batches.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "sdk/services/AnalyticsService.h"
#include "tests/support/TempDir.h"

namespace {

// LogEvent with the two parameters of a level start, on a live store writing to a temporary folder.
void BM_LogEventOnTheMainThread(benchmark::State& state) {
  testsupport::TempDir dir;
  engine::Engine engine;
  sdk::AnalyticsService::Options options;
  options.dataDir = dir.Path();
  sdk::AnalyticsService analytics(options);
  for (auto _ : state)
    analytics.LogEvent(sdk::AnalyticsNames::EventLevelStart, {{"level", 1}, {"level_name", "Level 1"}});
  analytics.Store()->Flush();  // after the timed loop
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogEventOnTheMainThread);

// The writer's share: N events appended, then flushed (the transaction and the inserts).
void BM_WriteBatchToSqlite(benchmark::State& state) {
  testsupport::TempDir dir;
  sdk::AnalyticsEventStore::Options options;
  options.interval = std::chrono::hours(1);
  options.wakeBatch = 1 << 30;
  sdk::AnalyticsEventStore store(dir.Path(), options);
  const auto n = state.range(0);
  int64_t sequence = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int64_t i = 0; i < n; ++i)
      store.Append(
          sdk::AnalyticsEvent{++sequence, 1.8e9, 1.0, "level_start", {{"level", 1}, {"level_name", "L"}}});
    state.ResumeTiming();
    store.Flush();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WriteBatchToSqlite)->Arg(1)->Arg(64)->Arg(1024)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
