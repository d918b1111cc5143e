#pragma once
// `digest --pacing --runs N`: the greedy autoplayer over N seeds at once, each run a process of its
// own (this executable again, headless, with a temporary data folder of its own), so a designer sees
// in one command what a change of prices does: the median and spread of the time to each purchase,
// the money earned per minute and the levels reached, as a table, a CSV file and an SVG chart.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace digest::app {
struct Options;
}

namespace digest::app::tools {

// Median and spread of one measure over the runs that reached it.
struct Spread {
  size_t runs = 0;  // runs that have a value
  double median = 0, p25 = 0, p75 = 0, min = 0, max = 0;
};
// Quantiles by linear interpolation between the sorted values; all zero for no value.
[[nodiscard]] Spread SpreadOf(std::vector<double> values);

// What one run's report says.
struct PacingRun {
  int seed = 0;
  double gameSeconds = 0;
  double moneyEarned = 0;
  int levelsReached = 0;  // the running level number at the end (1 = the first level)
  struct Purchase {
    std::string upgrade;
    int level = 0;  // the level it bought
    int price = 0;
    double gameSeconds = 0;
  };
  std::vector<Purchase> purchases;
};
// Reads a run's --report file; nothing, with `error`, when it is not a report of an autoplayed run.
[[nodiscard]] std::optional<PacingRun> ReadPacingRun(const std::filesystem::path& report, int seed,
                                                     std::string& error);

struct PacingTable {
  size_t runs = 0;
  double seconds = 0;  // game time of each run
  struct PurchaseRow {
    std::string upgrade;
    int level = 0;
    int price = 0;  // as most runs paid it
    Spread time;    // game seconds to the purchase
  };
  std::vector<PurchaseRow> purchases;  // by median time
  Spread moneyPerMinute;
  Spread levelsReached;
};
[[nodiscard]] PacingTable BuildPacingTable(const std::vector<PacingRun>& runs);

[[nodiscard]] std::string FormatPacingTable(const PacingTable& table);
// measure,item,price,runs,median,p25,p75,min,max
[[nodiscard]] std::string PacingCsv(const PacingTable& table);
// One row per purchase on a game-time axis: the median as a dot, p25..p75 as a bar, min..max as a line.
[[nodiscard]] std::string PacingSvg(const PacingTable& table);

// Runs the whole thing with `executable` as each run's program and prints the table to `out`. Exit
// code: 0 done, 1 a run failed or a file could not be written.
int RunPacing(const Options& options, const std::filesystem::path& executable, std::FILE* out = stdout);

// This process's own executable.
[[nodiscard]] std::filesystem::path SelfExecutable();

}  // namespace digest::app::tools
