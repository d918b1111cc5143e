// What the executable writes to the terminal and to --log: warnings, errors and the closing summary
// line on the terminal; every information line in the log file; emission tracing only when asked.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "ads/facade/WaveloSDK.h"
#include "app/App.h"
#include "app/Options.h"
#include "app/ProgressLine.h"
#include "engine/log/Log.h"
#include "game/digestion/Bowel.h"
#include "game/flow/States.h"
#include "game/score/ScoreManager.h"
#include "game/screen/UiManager.h"
#include "game/upgrades/UpgradeManager.h"
#include "tests/support/StderrCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Plays the game through its real entry point inside the test process and compares what reaches
// stderr with what the same run leaves in its log file. The save folder and the log path both hang
// off the fixture's temporary folder, so two runs in one test share a save. The flag cases set the
// terminal and the file against each other: one flag opens the terminal to information lines,
// another adds emission traces. The progress line is tested without a run, by its wanted/unwanted
// rule and by the exact bytes it writes to a stream.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class QuietTerminalTest : public ::testing::Test {
 protected:
  // Runs the executable's entry point with `args` (after the program name); returns its stderr.
  std::string RunMain(std::vector<std::string> args, int expectedCode = 0) {
    // The program name takes slot 0 as in a real argv. It has to go in before the pointers are
    // gathered: inserting moves the strings, which would leave pointers taken earlier dangling.
    args.insert(args.begin(), "digest");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    testsupport::StderrCapture capture;
    const int code = digest::app::Main(static_cast<int>(argv.size()), argv.data());
    // Capture ends before the check, so the text holds only what was written while Main ran.
    std::string text = capture.Stop();
    EXPECT_EQ(code, expectedCode) << text;
    return text;
  }

  std::string Data() const { return (dir.Path() / "save").string(); }
  std::string LogPath() const { return (dir.Path() / "run.log").string(); }

  testsupport::TempDir dir;
};

// Used with regex_match, which must consume the whole text: one extra warning, a second summary or
// a missing final newline fails it. The pattern also starts at "digest:", so the terminal's
// summary carries no severity prefix, while the log file has it as an [info] line.
const std::regex kSummaryOnly(R"(digest: ran \d+ frames, [0-9.]+ s of game time in [0-9.]+ s\n)");

TEST_F(QuietTerminalTest, TenMinutesOfAutoplayShowOnlyTheSummaryWhileTheLogFileKeepsTheInformationLines) {
  std::string terminal =
      RunMain({"--headless", "--autoplay", "greedy", "--seconds", "600", "--data-dir", Data()});
  EXPECT_TRUE(std::regex_match(terminal, kSummaryOnly)) << terminal;
  // 600 s at the default 60 frames a second is 36000 frames.
  EXPECT_NE(terminal.find("ran 36000 frames, 600.00 s"), std::string::npos) << terminal;

  // The same run again on the same save folder; only --log is added, and the terminal must look no
  // different for it.
  terminal = RunMain(
      {"--headless", "--autoplay", "greedy", "--seconds", "600", "--data-dir", Data(), "--log", LogPath()});
  EXPECT_TRUE(std::regex_match(terminal, kSummaryOnly)) << terminal;
  const std::string log = ReadFile(LogPath());
  for (const char* line : {"[info] Adding new material", "passed  checkpoint", "[info] I have to spawn 10 to",
                           "[info] PrefabLevelLoader: Loading Level1", "[info] digest: ran 36000 frames"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_EQ(log.find("Emitting to"), std::string::npos) << "the shipped configuration traces no emissions";
}

struct TerminalCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only characters gtest
  // accepts there.
  const char* name;
  std::vector<std::string> flags;
  bool infoOnTerminal;  // [info] lines reach stderr
  bool tracedInLog;     // the splash stages' emissions, with their members, are in the log file
};

class QuietTerminalFlagsTest : public QuietTerminalTest,
                               public ::testing::WithParamInterface<TerminalCase> {};

TEST_P(QuietTerminalFlagsTest, FlagsChooseWhatTheTerminalAndTheLogShow) {
  // Five game seconds outlast the splash, so its last stage, AfterFadeOut, is emitted before the
  // run ends.
  std::vector<std::string> args{"--headless", "--seconds", "5", "--data-dir", Data(), "--log", LogPath()};
  for (const std::string& f : GetParam().flags) args.push_back(f);
  const std::string terminal = RunMain(args);
  const std::string log = ReadFile(LogPath());

  // Comparing two booleans checks both directions: the line must be there when the case says so
  // and absent when it does not.
  EXPECT_EQ(terminal.find("[info] StartupConfigurator:") != std::string::npos, GetParam().infoOnTerminal)
      << terminal;
  if (!GetParam().infoOnTerminal) {
    EXPECT_TRUE(std::regex_match(terminal, kSummaryOnly)) << terminal;
  }
  EXPECT_NE(log.find("[info] StartupConfigurator:"), std::string::npos) << "the file records everything";
  const bool traced = log.find("EventBus<SplashScreenLifetimeEvent>: Emitting to") != std::string::npos &&
                      log.find("LifetimeStage: BeforeFadeIn") != std::string::npos &&
                      log.find("LifetimeStage: AfterFadeOut") != std::string::npos;
  EXPECT_EQ(traced, GetParam().tracedInLog);
  // Traces reach the terminal only with both flags. With --trace-events alone the file has them,
  // but the expected value here is true && false, so the terminal must not.
  EXPECT_EQ(terminal.find("Emitting to") != std::string::npos,
            GetParam().tracedInLog && GetParam().infoOnTerminal);
}

INSTANTIATE_TEST_SUITE_P(Flags, QuietTerminalFlagsTest,
                         ::testing::Values(TerminalCase{"Plain", {}, false, false},
                                           TerminalCase{"Verbose", {"--verbose"}, true, false},
                                           TerminalCase{"Traced", {"--trace-events"}, false, true},
                                           TerminalCase{
                                               "VerboseTraced", {"--verbose", "--trace-events"}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuietTerminalTest, ErrorsStillReachTheTerminal) {
  // Neither --frames nor --seconds is given, so the run is refused with code 2; the error shows
  // without --verbose.
  const std::string terminal = RunMain({"--headless", "--data-dir", Data()}, 2);
  EXPECT_NE(terminal.find("[error] digest: a headless run needs --frames N or --seconds S"),
            std::string::npos)
      << terminal;
}

TEST(ProgressLineTest, ShownOnlyForLongHeadlessRunsOnATerminal) {
  struct Case {
    bool headless;
    std::optional<double> seconds;
    bool terminal;
    bool wanted;
  };
  // The limit is strict: 61 s wants the line and 60 s does not. A run with no length in seconds
  // has no total to measure against and gets none.
  for (const Case& c : {Case{true, 600.0, true, true}, Case{true, 61.0, true, true},
                        Case{true, 60.0, true, false}, Case{true, 600.0, false, false},
                        Case{false, 600.0, true, false}, Case{true, std::nullopt, true, false}}) {
    digest::app::Options o;
    o.headless = c.headless;
    o.seconds = c.seconds;
    EXPECT_EQ(digest::app::ProgressLine::Wanted(o, c.terminal), c.wanted)
        << c.headless << " " << c.seconds.value_or(-1) << " " << c.terminal;
  }
}

TEST(ProgressLineTest, RedrawsOneLineInPlaceAndErasesItAtTheEnd) {
  // 90.4 of 600 is 15.07 %, shown as 15%. In the next case 700 of 600 would be 116 %, so the
  // percentage stops at 100 while the game time is shown as it is.
  EXPECT_EQ(digest::app::ProgressLine::Text(90.4, 600, 5400.2), "game 90 s / 600 s  15%  5400 fps");
  EXPECT_EQ(digest::app::ProgressLine::Text(700, 600, 10), "game 700 s / 600 s  100%  10 fps");

  // A temporary file stands in for the terminal so that the control bytes can be read back.
  std::FILE* out = std::tmpfile();
  digest::app::ProgressLine line(out, 600);
  line.Update(1, 60, 0.1);     // too soon after the start: nothing yet
  line.Update(30, 1800, 0.5);  // 1800 frames in 0.5 s
  line.Update(31, 1860, 0.6);  // too soon after the last redraw
  // The rate counts from the last redraw, not the last call: (3600 - 1800) / (1.0 - 0.5) = 3600.
  // Had the skipped update at 0.6 s moved the baseline, it would be (3600 - 1860) / 0.4 = 4350.
  line.Update(60, 3600, 1.0);  // 1800 frames in the last 0.5 s
  line.Finish();
  // A second Finish must write nothing: the expected text ends with a single erase.
  line.Finish();
  std::rewind(out);
  std::string text;
  for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
  std::fclose(out);
  // Each redraw returns to the line's start with \r, and \x1b[K clears what is right of the new
  // text, so a shorter line leaves no tail of a longer one.
  EXPECT_EQ(text,
            "\rgame 30 s / 600 s  5%  3600 fps\x1b[K"
            "\rgame 60 s / 600 s  10%  3600 fps\x1b[K"
            "\r\x1b[K");

  digest::app::ProgressLine off(nullptr, 600);  // no terminal: nothing to write to, nothing happens
  off.Update(60, 3600, 1.0);
  off.Finish();
}

}  // namespace
