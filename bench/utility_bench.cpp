// Costs of the general utilities: abbreviating an amount (called for every label update of the
// money display), with the heap allocations it makes.
#include <benchmark/benchmark.h>

#include <string>

#include "tests/support/AllocationCounter.h"
#include "utility/Utils.h"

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

}  // namespace

BENCHMARK_MAIN();
