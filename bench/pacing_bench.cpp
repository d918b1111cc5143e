// The wall time of a pacing table: eight autoplayed runs of ten minutes of game time, each its own
// process of the release executable, as many at once as there are cores.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/Options.h"
#include "app/tools/Pacing.h"
#include "tests/support/TempDir.h"

namespace {

void BM_PacingEightRunsOfTenMinutes(benchmark::State& state) {
  testsupport::TempDir dir;
  digest::app::Options options;
  options.headless = true;
  options.pacing = true;
  options.runs = 8;
  options.seconds = 600;
  options.pacingOut = (dir.Path() / "pacing").string();
  std::FILE* quiet = std::fopen("/dev/null", "w");
  for (auto _ : state)
    if (digest::app::tools::RunPacing(options, DIGEST_EXECUTABLE, quiet) != 0)
      state.SkipWithError("a run failed");
  std::fclose(quiet);
  state.counters["game_minutes_per_wall_second"] =
      benchmark::Counter(80.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PacingEightRunsOfTenMinutes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
