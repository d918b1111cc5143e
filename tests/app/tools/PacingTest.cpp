// The pacing table: its statistics, how it reads the runs' reports, and whole runs of the executable
// (one process per seed) producing the table, the CSV and the SVG, or a failure that names the run.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/tools/Pacing.h"
#include "engine/log/Log.h"
#include "tests/support/TempDir.h"

namespace pacing_test {

namespace fs = std::filesystem;
using digest::app::Options;
using digest::app::tools::BuildPacingTable;
using digest::app::tools::PacingRun;
using digest::app::tools::PacingTable;
using digest::app::tools::ReadPacingRun;
using digest::app::tools::RunPacing;
using digest::app::tools::Spread;
using digest::app::tools::SpreadOf;

// Reads the whole file into a string. A file that cannot be opened gives an empty string, so a
// missing output shows up as a failed search in the caller and not as an exception.
std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The quartiles are linear interpolations at position q * (n - 1) of the sorted values. For 1, 2,
// 3, 4 the 25% position is 0.75, giving 1.75, and the 75% position is 2.25, giving 3.25. With
// three values both quartiles fall halfway between neighbours, and a single value is its own
// median, quartiles and extremes. The inputs are unsorted on purpose: the function has to do the
// sorting.
TEST(PacingTest, SpreadInterpolatesBetweenTheSortedValues) {
  struct Case {
    std::vector<double> values;
    double median, p25, p75, min, max;
  };
  for (const Case& c : {Case{{4, 1, 3, 2}, 2.5, 1.75, 3.25, 1, 4}, Case{{5, 1, 3}, 3, 2, 4, 1, 5},
                        Case{{7}, 7, 7, 7, 7, 7}}) {
    Spread s = SpreadOf(c.values);
    EXPECT_EQ(s.runs, c.values.size());
    EXPECT_DOUBLE_EQ(s.median, c.median);
    EXPECT_DOUBLE_EQ(s.p25, c.p25);
    EXPECT_DOUBLE_EQ(s.p75, c.p75);
    EXPECT_DOUBLE_EQ(s.min, c.min);
    EXPECT_DOUBLE_EQ(s.max, c.max);
  }
  // No values must still be accepted. Only the zero count is pinned here; the other numbers of an
  // empty spread are left open.
  EXPECT_EQ(SpreadOf({}).runs, 0u);
}

// Rows are keyed by upgrade and level together, so A at level 2 and A at level 3 are separate
// rows. A run that never made a purchase is left out of that row's statistics and does not count
// as a zero, which is why each row carries its own number of runs.
TEST(PacingTest, PurchasesAreRowsByUpgradeAndLevelInOrderOfTheirMedianTime) {
  std::vector<PacingRun> runs(3);
  // Two runs buy A twice and B once; the third buys A once and never gets to B.
  runs[0] = {1, 120, 240, 1, {{"A", 2, 10, 10}, {"B", 2, 50, 30}, {"A", 3, 30, 60}}};
  runs[1] = {2, 120, 360, 1, {{"A", 2, 10, 14}, {"A", 3, 30, 40}, {"B", 2, 50, 50}}};
  runs[2] = {3, 120, 120, 2, {{"A", 2, 10, 12}}};
  PacingTable t = BuildPacingTable(runs);
  // The medians that set the order: A level 2 has 10, 14 and 12, so 12; B level 2 has 30 and 50,
  // so 40; A level 3 has 60 and 40, so 50.
  ASSERT_EQ(t.purchases.size(), 3u);
  EXPECT_EQ(t.purchases[0].upgrade, "A");
  EXPECT_EQ(t.purchases[0].level, 2);
  EXPECT_EQ(t.purchases[0].time.runs, 3u);
  EXPECT_DOUBLE_EQ(t.purchases[0].time.median, 12);
  EXPECT_EQ(t.purchases[1].upgrade, "B");  // median 40 comes before A level 3's 50
  EXPECT_EQ(t.purchases[1].time.runs, 2u);
  EXPECT_EQ(t.purchases[2].upgrade, "A");
  EXPECT_EQ(t.purchases[2].level, 3);
  EXPECT_EQ(t.purchases[2].price, 30);
  // 240, 360 and 120 earned over two minutes each.
  EXPECT_DOUBLE_EQ(t.moneyPerMinute.median, 120);
  // The slowest run earned 120 in 120 s, which is 60 a minute; the others made 120 and 180.
  EXPECT_DOUBLE_EQ(t.moneyPerMinute.min, 60);
  EXPECT_DOUBLE_EQ(t.levelsReached.max, 2);
  const std::string csv = digest::app::tools::PacingCsv(t);
  // The columns after the name are price, runs, median, p25, p75, min and max. B's times 30 and 50
  // give 30 + 0.25 * 20 = 35 and 30 + 0.75 * 20 = 45. Times have three decimals, the price none.
  EXPECT_NE(csv.find("time to purchase (s),B level 2,50,2,40.000,35.000,45.000,30.000,50.000"),
            std::string::npos)
      << csv;
  // A measure that is not a purchase leaves its price column empty, but keeps the comma so that
  // the later columns stay aligned.
  EXPECT_NE(csv.find("money per minute,all,,3,120.000"), std::string::npos) << csv;
}

// A report lists purchases without their levels, so the reader counts them per upgrade in list
// order: the first purchase of A brings level 2, the second level 3, whatever was bought in
// between. The report's level counts from zero, so 0 reads as one level reached.
TEST(PacingTest, AReportGivesTheLevelEachPurchaseBoughtAndABrokenOneIsNamed) {
  testsupport::TempDir dir;
  fs::path good = dir.Path() / "good.json", broken = dir.Path() / "broken.json";
  // The stream is a temporary, destroyed at the end of the statement. That flushes and closes the
  // file before it is read back.
  std::ofstream(good) << R"({"gameSeconds": 60, "moneyEarned": 90, "level": 0, "autoplay": {"purchases": [
      {"gameSeconds": 5, "upgrade": "A", "price": 10}, {"gameSeconds": 9, "upgrade": "B", "price": 20},
      {"gameSeconds": 30, "upgrade": "A", "price": 1400, "cost": 1440}]}})";
  std::ofstream(broken) << R"({"gameSeconds": 60, "moneyEarned": 90, "level": 0})";
  std::string error;
  // The seed comes from the caller, since the report itself does not state it; the error messages
  // below name it.
  std::optional<PacingRun> run = ReadPacingRun(good, 7, error);
  ASSERT_TRUE(run) << error;
  ASSERT_EQ(run->purchases.size(), 3u);
  EXPECT_EQ(run->purchases[2].upgrade, "A");
  EXPECT_EQ(run->purchases[2].level, 3);
  EXPECT_EQ(run->purchases[2].price, 1440);  // what the button charged, not its label's short form
  EXPECT_EQ(run->purchases[1].price, 20);    // a report without the charge: the label's price
  EXPECT_EQ(run->levelsReached, 1);
  EXPECT_FALSE(ReadPacingRun(broken, 8, error));
  EXPECT_NE(error.find("seed 8"), std::string::npos) << error;
  EXPECT_NE(error.find("autoplay"), std::string::npos) << error;
  EXPECT_FALSE(ReadPacingRun(dir.Path() / "missing.json", 9, error));
  EXPECT_NE(error.find("no report"), std::string::npos) << error;
}

// Each case breaks one number and expects the message to quote the field and the value. 2147483647
// is the subtle one: it fits a 32-bit int, but the levels reached are one more than the report's
// level, and that sum would overflow.
TEST(PacingTest, AReportWhoseNumbersDoNotFitIsRefusedNamingTheField) {
  testsupport::TempDir dir;
  struct Case {
    const char* level;
    const char* price;
    const char* named;
  };
  const Case cases[] = {
      {"1e30", "10", "level is 1e+30"}, {"2147483647", "10", "level is 2147483647"},
      {"-1", "10", "level is -1"},      {"0", "3.5e12", "price is 3500000000000.0"},
      {"0", "-5", "price is -5"},       {"0", "18446744073709551615", "price is 18446744073709551615"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const fs::path report = dir.Path() / "report.json";
    // The level and price go in as raw text, so the JSON parser sees exactly the literal of the
    // case. Doubled braces are fmt's escape for a single one. Opening the stream truncates the
    // report left by the previous case.
    std::ofstream(report) << fmt::format(
        R"({{"gameSeconds": 60, "moneyEarned": 90, "level": {},
            "autoplay": {{"purchases": [{{"gameSeconds": 5, "upgrade": "A", "price": {}}}]}}}})",
        c.level, c.price);
    std::string error;
    EXPECT_FALSE(ReadPacingRun(report, 3, error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

// Three short runs, enough for a spread while keeping the test quick. The output is a base path
// without extension: the table's two files are that path with .csv and .svg added.
Options PacingOptions(const fs::path& out) {
  Options o;
  o.headless = true;
  o.pacing = true;
  o.runs = 3;
  o.seconds = 40;
  o.pacingOut = out.string();
  return o;
}

TEST(PacingTest, RunsOfTheExecutableMakeTheTableTheCsvAndTheSvg) {
  testsupport::TempDir dir;
  Options o = PacingOptions(dir.Path() / "pacing");
  // The capture has to be ended before the first ASSERT: an early return would leave it open, and
  // GoogleTest aborts when a second capture of stdout is started.
  testing::internal::CaptureStdout();
  int code = RunPacing(o, DIGEST_EXECUTABLE);
  const std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_EQ(code, 0) << printed;
  // In 40 s the autoplayer buys the cheapest upgrade in every run.
  EXPECT_NE(printed.find("FoodArrival level 2"), std::string::npos) << printed;
  EXPECT_NE(printed.find("3/3"), std::string::npos) << printed;
  const std::string csv = Read(dir.Path() / "pacing.csv");
  EXPECT_NE(csv.find("time to purchase (s),FoodArrival level 2,20,3,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("money per minute,all,,3,"), std::string::npos) << csv;
  const std::string svg = Read(dir.Path() / "pacing.svg");
  // rfind with position 0 can match only at the very start, so this checks the prefix without
  // searching the rest of the file.
  EXPECT_EQ(svg.rfind("<svg", 0), 0u);
  EXPECT_NE(svg.find("FoodArrival level 2 (20)"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

// Two ways to fail: the program starts and exits with an error, or it cannot be started at all.
// Both make RunPacing return 1 and log an error with the seed, but the wording differs so that the
// cause can be told apart.
TEST(PacingTest, AFailingRunFailsThePacingAndIsNamed) {
  testsupport::TempDir dir;
  Options o = PacingOptions(dir.Path() / "pacing");
  o.assetsDir = (dir.Path() / "no-assets").string();  // every run is refused at its start
  engine::ScopedLogCapture log;
  testing::internal::CaptureStdout();
  int code = RunPacing(o, DIGEST_EXECUTABLE);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "pacing run seed 1: the run exited with 2"));
  // The run's own words come along.
  EXPECT_TRUE(log->Contains("the assets folder"));
  testing::internal::CaptureStdout();
  // The options are good here and only the program's path is wrong, so the failure comes from
  // starting the process.
  EXPECT_EQ(RunPacing(PacingOptions(dir.Path() / "other"), dir.Path() / "no-such-program"), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "pacing run seed 1: cannot start"));
}

}  // namespace pacing_test
