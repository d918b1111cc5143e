/*
 * Measures how fast an autoplayed game progresses by running this same executable many times, each
 * with its own seed, and summing up the reports. RunPacing lays out a folder for each run, RunAll
 * starts the child processes and waits for them, and ReadPacingRun turns each report into a
 * PacingRun. BuildPacingTable groups those into spreads, which are then formatted as a text table,
 * a CSV and an SVG chart. A failed run is logged and left out of the table, but it still makes the
 * exit code 1.
 */
#include "app/tools/Pacing.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/Options.h"
#include "app/tools/TempFolder.h"
#include "engine/data/AtomicFile.h"
#include "engine/log/Log.h"

extern char** environ;

namespace digest::app::tools {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Cores this process may run on (taskset and container limits included).
size_t CoreCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  // hardware_concurrency may return 0 when it cannot tell. The result must be at least 1, or
  // RunAll would wait forever with runs left to start.
  return std::max(1u, std::thread::hardware_concurrency());
}

std::string Seconds(double s) {
  return fmt::format("{:.1f}", s);
}

// The last `lines` lines of a file, each on a new indented line so the text can follow a colon.
// With 7 lines and `lines` 5 it starts at index 2; a shorter file is given whole, and one that
// cannot be opened gives an empty text.
std::string Tail(const fs::path& file, size_t lines) {
  std::ifstream in(file);
  std::vector<std::string> all;
  for (std::string line; std::getline(in, line);) all.push_back(line);
  std::string out;
  for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) out += "\n    " + all[i];
  return out;
}

// The paths of one run. `data`, `report` and `log` lie inside `folder`, so creating `data` also
// creates the place for the other two.
struct RunFiles {
  int seed = 0;
  fs::path folder, data, report, log;
};

// The run's own process: this executable, headless, autoplaying; output into its log file.
bool Spawn(const fs::path& executable, const std::vector<std::string>& args, const fs::path& log, pid_t& pid,
           std::string& error) {
  std::vector<std::string> argvText = args;
  argvText.insert(argvText.begin(), executable.string());
  // These pointers lead into the strings of `argvText`, which must stay unchanged from here until
  // posix_spawn returns. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in the order they are added: standard output is opened onto the
  // log first, and only then is standard error made a copy of it. Both share one file position, so
  // neither overwrites the other's lines.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  int rc = posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself instead of setting errno, hence strerror(rc).
  if (rc != 0) {
    error = fmt::format("cannot start {}: {}", executable.string(), std::strerror(rc));
    return false;
  }
  return true;
}

// Builds the child's command line. The player seed is passed as an unsigned number, so a seed of
// -1 becomes 4294967295, while --seed keeps its sign.
std::vector<std::string> RunArguments(const Options& o, const RunFiles& f) {
  // Each run is another player (--player-seed) in a game seeded alike.
  std::vector<std::string> args = {"--headless",
                                   "--autoplay",
                                   "greedy",
                                   "--seed",
                                   std::to_string(f.seed),
                                   "--player-seed",
                                   std::to_string(static_cast<uint32_t>(f.seed)),
                                   "--data-dir",
                                   f.data.string(),
                                   "--report",
                                   f.report.string(),
                                   "--dt",
                                   fmt::format("{}", o.dt),
                                   "--ads",
                                   o.ads};
  // Limits and the assets folder are passed on only when they were given; otherwise the child is
  // left to its own defaults.
  if (o.seconds) args.insert(args.end(), {"--seconds", fmt::format("{}", *o.seconds)});
  if (o.frames) args.insert(args.end(), {"--frames", std::to_string(*o.frames)});
  if (!o.assetsDir.empty()) args.insert(args.end(), {"--assets", o.assetsDir});
  return args;
}

// Runs every run, at most `parallel` at a time. Returns, per run, why it failed (nothing when it ran).
std::vector<std::optional<std::string>> RunAll(const Options& options, const fs::path& executable,
                                               const std::vector<RunFiles>& runs, size_t parallel) {
  // One slot for each run, at the same index as in `runs`; an empty slot means the run ended with
  // exit code 0.
  std::vector<std::optional<std::string>> failures(runs.size());
  // The live children, each as its process id and its index in `runs`.
  std::vector<std::pair<pid_t, size_t>> running;
  size_t next = 0;
  while (next < runs.size() || !running.empty()) {
    // Fills the free places. A run that cannot be started takes no place, so the next one is tried
    // at once.
    while (next < runs.size() && running.size() < parallel) {
      const RunFiles& f = runs[next];
      std::error_code ec;
      // Must come before Spawn: the child opens its log in the parent of this folder and could not
      // start without it.
      fs::create_directories(f.data, ec);
      pid_t pid = 0;
      std::string error;
      if (ec)
        failures[next] = fmt::format("seed {}: cannot make {}: {}", f.seed, f.data.string(), ec.message());
      else if (!Spawn(executable, RunArguments(options, f), f.log, pid, error))
        failures[next] = fmt::format("seed {}: {}", f.seed, error);
      else
        running.emplace_back(pid, next);
      ++next;
    }
    // Empty here means every start in this pass failed; the outer condition then decides whether
    // runs are left.
    if (running.empty()) continue;
    // Waits on our own children only, so nobody else's are reaped.
    bool reaped = false;
    for (auto it = running.begin(); it != running.end();) {
      int status = 0;
      // WNOHANG makes the call return at once: 0 while the child still runs, its id once it has
      // ended, and a negative number on an error.
      pid_t done = waitpid(it->first, &status, WNOHANG);
      if (done == 0) {
        ++it;
        continue;
      }
      const RunFiles& f = runs[it->second];
      // The status is filled in only when waitpid succeeds, so the error case has to be tested
      // before the exit code or signal is read.
      if (done < 0)
        failures[it->second] = fmt::format("seed {}: lost its process: {}", f.seed, std::strerror(errno));
      else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        failures[it->second] = fmt::format("seed {}: the run {} {}; the end of its log ({}):{}", f.seed,
                                           WIFEXITED(status) ? "exited with" : "was ended by signal",
                                           WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status),
                                           f.log.string(), Tail(f.log, 5));
      // Also drops a child whose wait failed, since otherwise the loop would never end. erase
      // returns the next element, which is why the iterator is not advanced here.
      it = running.erase(it);
      reaped = true;
    }
    // Sleeps only when no child ended, so a freed place is filled without delay and the waiting
    // does not keep a core busy.
    if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return failures;
}

bool WriteFile(const fs::path& path, const std::string& text) {
  std::string error;
  if (engine::WriteFileAtomically(path, text, error)) return true;
  engine::Log::Error("digest: " + error);
  return false;
}

// Escapes what would break the text content of an element. Quotes are left alone, so the result is
// not meant for attribute values. Each character is looked at once, so the ampersands added here
// are not escaped again.
std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

// Takes its values by copy because it sorts them. No values give a Spread with `runs` 0 and its
// other fields at their defaults; this early return also keeps size() - 1 from wrapping around.
Spread SpreadOf(std::vector<double> values) {
  Spread s;
  s.runs = values.size();
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  // Interpolates between the two nearest values. For 10, 20, 40, 80 the median lies at position
  // 0.5 * 3 = 1.5, halfway from 20 to 40, so 30; p25 lies at 0.75 and gives 17.5.
  auto at = [&](double q) {
    double pos = q * static_cast<double>(values.size() - 1);
    size_t lo = static_cast<size_t>(std::floor(pos));
    // At the last value there is no right neighbour, so `hi` stays on it; a single value is thus
    // its own median and quartiles.
    size_t hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (pos - static_cast<double>(lo));
  };
  s.min = values.front();
  s.max = values.back();
  s.median = at(0.5);
  s.p25 = at(0.25);
  s.p75 = at(0.75);
  return s;
}

namespace {

// A whole number of the report within [0, limit]; anything else (a fraction, a float past the range,
// a negative) is refused with the field's name rather than converted.
int ReadCount(const Json& j, const char* name, int limit = std::numeric_limits<int>::max()) {
  const Json& v = j.at(name);
  // A parsed JSON number is stored as unsigned when it is not negative. That case is compared as
  // unsigned, because a value past the int64 range would turn negative when read as signed.
  if (!v.is_number_integer() || (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(limit)
                                                        : v.get<int64_t>() < 0 || v.get<int64_t>() > limit))
    throw std::invalid_argument(
        fmt::format("{} is {}, not a whole number from 0 to {}", name, v.dump(), limit));
  return static_cast<int>(v.get<int64_t>());
}

}  // namespace

// Reads the report of one finished run. Any missing field, wrong type or bad count gives nothing
// and an `error` naming the seed; no partly read run is returned.
std::optional<PacingRun> ReadPacingRun(const fs::path& report, int seed, std::string& error) {
  std::ifstream in(report);
  if (!in) {
    error = fmt::format("seed {}: no report at {}", seed, report.string());
    return std::nullopt;
  }
  // With exceptions switched off, a parse error yields a discarded value, which is turned into the
  // common error message below.
  Json j = Json::parse(in, nullptr, false);
  try {
    if (j.is_discarded()) throw std::invalid_argument("not valid JSON");
    PacingRun run;
    run.seed = seed;
    run.gameSeconds = j.at("gameSeconds").get<double>();
    // The report's level counts from 0, so level 2 means 3 levels reached, and null means none.
    // The limit is one below the largest int so that adding 1 cannot overflow.
    run.moneyEarned = j.at("moneyEarned").get<double>();
    run.levelsReached =
        j.at("level").is_null() ? 0 : ReadCount(j, "level", std::numeric_limits<int>::max() - 1) + 1;
    std::map<std::string, int> bought;
    // Levels are counted, not read, so this relies on the purchases being listed in the order they
    // were made: an upgrade's first purchase gives level 2, its second level 3.
    for (const Json& p : j.at("autoplay").at("purchases")) {
      PacingRun::Purchase purchase;
      purchase.upgrade = p.at("upgrade").get<std::string>();
      // A fresh store: every upgrade starts at level 1.
      purchase.level = ++bought[purchase.upgrade] + 1;
      // What the button charged; older reports have only the label's price.
      purchase.price = ReadCount(p, p.contains("cost") ? "cost" : "price");
      purchase.gameSeconds = p.at("gameSeconds").get<double>();
      run.purchases.push_back(std::move(purchase));
    }
    return run;
  } catch (const std::exception& e) {
    error = fmt::format("seed {}: {} is not an autoplayed run's report: {}", seed, report.string(), e.what());
    return std::nullopt;
  }
}

// Groups the purchases of all runs by upgrade and level. A run holds each such pair at most once,
// so a row's `time.runs` is the number of runs that got that far, out of `t.runs`.
PacingTable BuildPacingTable(const std::vector<PacingRun>& runs) {
  PacingTable t;
  t.runs = runs.size();
  struct Collected {
    std::vector<double> times;
    std::map<int, int> prices;  // price -> runs that paid it
  };
  std::map<std::pair<std::string, int>, Collected> byPurchase;
  std::vector<double> perMinute, levels;
  for (const PacingRun& r : runs) {
    // The longest run sets the length of the chart's time axis.
    t.seconds = std::max(t.seconds, r.gameSeconds);
    for (const PacingRun::Purchase& p : r.purchases) {
      Collected& c = byPurchase[{p.upgrade, p.level}];
      c.times.push_back(p.gameSeconds);
      ++c.prices[p.price];
    }
    // A run without game time has no rate and is skipped, so this spread may count fewer runs than
    // the table. 600 money in 120 s gives 300 a minute.
    if (r.gameSeconds > 0) perMinute.push_back(r.moneyEarned / (r.gameSeconds / 60.0));
    levels.push_back(r.levelsReached);
  }
  for (auto& [key, c] : byPurchase) {
    PacingTable::PurchaseRow row;
    row.upgrade = key.first;
    row.level = key.second;
    // The price most runs paid. The map is ordered by price and max_element keeps the first of
    // equals, so on a tie the lowest price wins.
    row.price = std::max_element(c.prices.begin(), c.prices.end(), [](auto& a, auto& b) {
                  return a.second < b.second;
                })->first;
    row.time = SpreadOf(std::move(c.times));
    t.purchases.push_back(std::move(row));
  }
  // Rows follow the median time, so the table and the chart read as a timeline. Name and level
  // settle ties and keep the output the same from one call to the next.
  std::sort(t.purchases.begin(), t.purchases.end(), [](const auto& a, const auto& b) {
    return std::tie(a.time.median, a.upgrade, a.level) < std::tie(b.time.median, b.upgrade, b.level);
  });
  t.moneyPerMinute = SpreadOf(std::move(perMinute));
  t.levelsReached = SpreadOf(std::move(levels));
  return t;
}

std::string FormatPacingTable(const PacingTable& t) {
  // The column widths here must match those of both row formats below.
  std::string out = fmt::format("{:<28} {:>7} {:>6} {:>9} {:>17} {:>17}\n", "time to purchase (s)", "price",
                                "runs", "median", "p25-p75", "min-max");
  for (const auto& r : t.purchases)
    out += fmt::format(
        "{:<28} {:>7} {:>6} {:>9} {:>17} {:>17}\n", fmt::format("{} level {}", r.upgrade, r.level), r.price,
        fmt::format("{}/{}", r.time.runs, t.runs), Seconds(r.time.median),
        Seconds(r.time.p25) + "-" + Seconds(r.time.p75), Seconds(r.time.min) + "-" + Seconds(r.time.max));
  if (t.purchases.empty()) out += "  (no run bought anything)\n";
  auto row = [&](const char* what, const Spread& s, const char* format) {
    // The format arrives as a parameter and cannot be checked at compile time, hence fmt::runtime.
    auto f = [&](double v) { return fmt::format(fmt::runtime(format), v); };
    out += fmt::format("{:<28} {:>7} {:>6} {:>9} {:>17} {:>17}\n", what, "",
                       fmt::format("{}/{}", s.runs, t.runs), f(s.median), f(s.p25) + "-" + f(s.p75),
                       f(s.min) + "-" + f(s.max));
  };
  row("money per minute", t.moneyPerMinute, "{:.1f}");
  row("levels reached", t.levelsReached, "{:.0f}");
  return out;
}

std::string PacingCsv(const PacingTable& t) {
  std::string out = "measure,item,price,runs,median,p25,p75,min,max\n";
  auto line = [&](const std::string& measure, const std::string& item, const std::string& price,
                  const Spread& s) {
    out += fmt::format("{},{},{},{},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f}\n", measure, item, price, s.runs,
                       s.median, s.p25, s.p75, s.min, s.max);
  };
  for (const auto& r : t.purchases)
    line("time to purchase (s)", fmt::format("{} level {}", r.upgrade, r.level), std::to_string(r.price),
         r.time);
  // The summary rows leave the price empty, which keeps the number of columns the same on every
  // line.
  line("money per minute", "all", "", t.moneyPerMinute);
  line("levels reached", "all", "", t.levelsReached);
  return out;
}

std::string PacingSvg(const PacingTable& t) {
  constexpr double kLeft = 210, kRight = 30, kTop = 56, kRow = 24, kWidth = 960;
  const double plotWidth = kWidth - kLeft - kRight;
  // At least one row, so that the line saying nothing was bought has room. A chart without
  // purchases is then 56 + 24 + 70 = 150 high.
  const size_t rows = std::max<size_t>(t.purchases.size(), 1);
  const double height = kTop + kRow * static_cast<double>(rows) + 70;
  // Never 0, because x() divides by it.
  const double span = t.seconds > 0 ? t.seconds : 1;
  // Maps seconds to the plot: with a span of 600 s, 150 s lands at 210 + 720 * 0.25 = 390.
  auto x = [&](double seconds) { return kLeft + plotWidth * std::clamp(seconds / span, 0.0, 1.0); };
  std::string svg = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
      "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" "
      "fill=\"#ffffff\"/>\n"
      "<text x=\"20\" y=\"22\" font-size=\"15\" font-weight=\"bold\">Time to each purchase over {3} runs of "
      "{4} s "
      "(dot: median, bar: p25-p75, line: min-max)</text>\n",
      kWidth, height, kLeft, t.runs, Seconds(t.seconds));
  // A tick step that gives at most about ten ticks.
  double step = 10;
  // Takes the first step that fits: for 600 s, 10 would give 60 intervals and 30 would give 20,
  // but 60 gives 10, so the ticks stand one minute apart.
  for (double s : {10.0, 30.0, 60.0, 120.0, 300.0, 600.0, 1200.0, 3600.0})
    if (span / s <= 10) {
      step = s;
      break;
    }
  const double bottom = kTop + kRow * static_cast<double>(rows);
  // The small margin keeps the last tick when it falls exactly on the end and the sum is off by a
  // rounding error.
  for (double s = 0; s <= span + 1e-9; s += step)
    svg += fmt::format(
        "<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2}\" stroke=\"#dddddd\"/>\n"
        "<text x=\"{0:.1f}\" y=\"{3}\" text-anchor=\"middle\" fill=\"#555555\">{4}</text>\n",
        x(s), kTop - 8, bottom, bottom + 16,
        step >= 60 ? fmt::format("{:g} min", s / 60) : fmt::format("{:g} s", s));
  for (size_t i = 0; i < t.purchases.size(); ++i) {
    const auto& r = t.purchases[i];
    // The middle of the row, 68 for the first. The bar is 10 high and so starts 5 above it; the
    // text baseline sits 4 below, which centres the letters by eye.
    const double y = kTop + kRow * (static_cast<double>(i) + 0.5);
    svg += fmt::format(
        "<text x=\"{0}\" y=\"{1:.1f}\" text-anchor=\"end\">{2} level {3} ({4})</text>\n"
        "<line x1=\"{5:.1f}\" y1=\"{6:.1f}\" x2=\"{7:.1f}\" y2=\"{6:.1f}\" stroke=\"#7a4a5a\" "
        "stroke-width=\"1.5\"/>\n"
        "<rect x=\"{8:.1f}\" y=\"{9:.1f}\" width=\"{10:.1f}\" height=\"10\" fill=\"#e88a9c\" "
        "opacity=\"0.7\"/>\n"
        "<circle cx=\"{11:.1f}\" cy=\"{6:.1f}\" r=\"4\" fill=\"#3b1f2b\"/>\n",
        kLeft - 10, y + 4, XmlEscape(r.upgrade), r.level, r.price, x(r.time.min), y, x(r.time.max),
        x(r.time.p25), y - 5, std::max(1.0, x(r.time.p75) - x(r.time.p25)), x(r.time.median));
  }
  if (t.purchases.empty())
    svg +=
        fmt::format("<text x=\"{}\" y=\"{}\">No run bought anything.</text>\n", kLeft, kTop + kRow * 0.5 + 4);
  const Spread& m = t.moneyPerMinute;
  svg += fmt::format(
      "<text x=\"{0}\" y=\"{1:.1f}\">Money per minute: median {2:.1f} (p25-p75 {3:.1f}-{4:.1f}, min-max "
      "{5:.1f}-{6:.1f}). Levels reached: median {7:.0f} (min-max {8:.0f}-{9:.0f}).</text>\n</svg>\n",
      kLeft, bottom + 44, m.median, m.p25, m.p75, m.min, m.max, t.levelsReached.median, t.levelsReached.min,
      t.levelsReached.max);
  return svg;
}

// Asks Linux for the path of the running program. An empty path means it could not be read, which
// RunPacing reports as an error.
fs::path SelfExecutable() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

int RunPacing(const Options& options, const fs::path& executable, std::FILE* out) {
  const auto wallStart = std::chrono::steady_clock::now();
  if (executable.empty()) {
    engine::Log::Error("digest: --pacing cannot find its own executable to start the runs");
    return 1;
  }
  TempFolder temp("pacing");
  if (!temp.Ok()) {
    engine::Log::Error("digest: --pacing: " + temp.Error());
    return 1;
  }
  // Seeds follow one another from here: seed 5 with 3 runs gives 5, 6 and 7; without a seed the
  // first is 1.
  const int firstSeed = options.seed.value_or(1);
  std::vector<RunFiles> files;
  for (int i = 0; i < options.runs; ++i) {
    RunFiles f;
    f.seed = firstSeed + i;
    f.folder = temp.Path() / fmt::format("seed-{}", f.seed);
    f.data = f.folder / "data";
    f.report = f.folder / "report.json";
    f.log = f.folder / "log.txt";
    files.push_back(std::move(f));
  }
  const size_t parallel = std::min<size_t>(files.size(), CoreCount());
  std::vector<std::optional<std::string>> failures = RunAll(options, executable, files, parallel);
  std::vector<PacingRun> runs;
  // `files` and `failures` share their index. An unreadable report is entered as a failure too, so
  // a child that exited with 0 can still count as failed.
  for (size_t i = 0; i < files.size(); ++i) {
    if (failures[i]) continue;
    std::string error;
    if (std::optional<PacingRun> run = ReadPacingRun(files[i].report, files[i].seed, error))
      runs.push_back(std::move(*run));
    else
      failures[i] = error;
  }
  // Must come after the reports are read, since reading can add failures.
  const bool allRan =
      std::none_of(failures.begin(), failures.end(), [](const auto& f) { return f.has_value(); });
  for (const auto& failure : failures)
    if (failure) engine::Log::Error("digest: pacing run " + *failure);

  // Built from the readable runs only, so the table's "of" counts can be lower than the number of
  // runs asked for.
  PacingTable table = BuildPacingTable(runs);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  fmt::print(out, "digest: pacing of {} runs (seeds {}..{}), {} at a time{}\n{}", options.runs, firstSeed,
             firstSeed + options.runs - 1, parallel,
             runs.size() < files.size() ? fmt::format("; {} of them failed", files.size() - runs.size()) : "",
             FormatPacingTable(table));
  const fs::path csv = options.pacingOut + ".csv", svg = options.pacingOut + ".svg";
  // Both files are written even when some runs failed. If the CSV cannot be written, the SVG is
  // not tried.
  bool written = WriteFile(csv, PacingCsv(table)) && WriteFile(svg, PacingSvg(table));
  if (written)
    fmt::print(out, "digest: wrote {} and {} ({:.2f} s of wall time)\n", csv.string(), svg.string(), wall);
  return allRan && written ? 0 : 1;
}

}  // namespace digest::app::tools
