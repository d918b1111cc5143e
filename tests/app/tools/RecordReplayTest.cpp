// Recording a session and replaying it: a minute of autoplay replays to the same end state; a
// recording edited at one input diverges at that input's frame; damaged recordings are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/tools/Recording.h"
#include "app/tools/Replay.h"
#include "tests/app/tools/ChildSession.h"
#include "tests/support/TempDir.h"

namespace record_replay_test {

namespace fs = std::filesystem;
using childsession::Replayed;
using childsession::ReplayInChild;
using childsession::RunMain;
using digest::app::tools::FrameRecord;
using digest::app::tools::GameState;
using digest::app::tools::LoadRecording;
using digest::app::tools::Recording;
using digest::app::tools::Replay;
using digest::app::tools::ReplayOutcome;

// Returns the lines without their newlines. Index i holds line i + 1 of the file as the error
// messages count it, and a final newline adds no empty entry.
std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Replaces the file's content. An empty list leaves an empty file, which one of the damage cases
// relies on.
void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file);
  for (const std::string& line : lines) out << line << '\n';
}

// Sums the levels over the upgrades, so a purchase shows as a rise in the total without knowing
// which upgrade was bought.
int TotalLevels(const GameState& s) {
  int n = 0;
  for (const auto& [name, level] : s.upgrades) n += level;
  return n;
}

// One recorded minute of autoplay, shared by the tests (recording it is the slow part).
class RecordReplayTest : public ::testing::Test {
 protected:
  // Runs once, before the suite's first test. The exit code is only stored here; each test asserts
  // on it first, so a failed recording is reported there and not as a confusing load error.
  static void SetUpTestSuite() {
    dir = std::make_unique<testsupport::TempDir>();
    file = dir->Path() / "minute.jsonl";
    // The session folder is new, so the recording starts from an empty store. Afterwards the
    // folder holds what the session left behind, which the store test below makes use of.
    code = RunMain({"--headless", "--autoplay", "greedy", "--seconds", "60", "--seed", "11", "--data-dir",
                    (dir->Path() / "session").string(), "--record", file.string()});
  }
  // Lets go of the folder at the end of the suite; a static pointer would otherwise keep it until
  // the program exits.
  static void TearDownTestSuite() { dir.reset(); }

  // ASSERT macros cannot be used in a function that returns a value, so a failed load is noted
  // with EXPECT and an empty recording is returned. The caller's own checks then fail without an
  // empty optional being dereferenced.
  static Recording Load(const fs::path& f) {
    std::string error;
    std::optional<Recording> r = LoadRecording(f, error);
    EXPECT_TRUE(r) << error;
    return r ? *r : Recording{};
  }

  static inline std::unique_ptr<testsupport::TempDir> dir;
  static inline fs::path file;
  // Stays -1 until the recording has run, so a test can never take a missing run for a success.
  static inline int code = -1;
};

TEST_F(RecordReplayTest, AMinuteOfAutoplayReplaysToTheSameEndState) {
  ASSERT_EQ(code, 0);
  Recording r = Load(file);
  // 60 seconds at 60 frames a second.
  ASSERT_EQ(r.frames.size(), 3600u);
  // A run worth replaying: money earned, upgrades bought, foods on the tracks.
  EXPECT_GT(r.end.payouts, 0);
  // An upgrade starts at level 1, so a total equal to the number of upgrades would mean that
  // nothing was bought.
  EXPECT_GT(TotalLevels(r.end), static_cast<int>(r.end.upgrades.size()));
  EXPECT_GT(r.end.foodsAdded, 0);
  Replayed out = ReplayInChild(r, {}, dir->Path() / "outcome.json");
  ASSERT_EQ(out.code, 0);
  // The streamed message is evaluated only when the assertion fails, which is when the optional
  // has a value to dereference. The next check works the same way.
  ASSERT_FALSE(out.refused) << *out.refused;
  EXPECT_FALSE(out.divergedAt) << "frame " << *out.divergedAt << ": " << out.differences;
  EXPECT_EQ(out.frames, 3600);
  // Compares the end state as JSON, so every value that ToJson writes has to agree.
  EXPECT_EQ(out.state, digest::app::tools::ToJson(r.end));
  // The same replay through the command line. The exit codes used in these tests are 0 for a
  // match, 1 for a divergence and 2 for a refused recording or store.
  EXPECT_EQ(RunMain({"--replay", file.string()}), 0);
}

// Finds the first purchase from the recorded states, moves the release that made it, and expects
// the replay to part from the recording at exactly that frame, neither earlier nor at the end.
TEST_F(RecordReplayTest, ARecordingEditedAtOneInputDivergesAtThatFrame) {
  ASSERT_EQ(code, 0);
  Recording r = Load(file);
  // The frame of the first purchase: its input holds the release that clicked the upgrade.
  long purchase = 0;
  std::optional<GameState> last;
  for (const FrameRecord& f : r.frames) {
    // Not every frame carries a state, so each is compared with the last one that did. The upgrade
    // lists must be equally long and not empty: upgrades that first appear would also raise the
    // total, with nothing bought.
    if (f.state && last && !last->upgrades.empty() && f.state->upgrades.size() == last->upgrades.size() &&
        TotalLevels(*f.state) > TotalLevels(*last)) {
      purchase = f.frame;
      break;
    }
    if (f.state) last = f.state;
  }
  ASSERT_GT(purchase, 0);
  // Frames count from 1 and the vector from 0, so frame n is at n - 1 here. In the file it is at
  // index n, because the header takes index 0.
  ASSERT_FALSE(r.frames[purchase - 1].input.empty());
  // Move that frame's release to the top-left corner, away from the button it pressed.
  std::vector<std::string> lines = Lines(file);
  nlohmann::json line = nlohmann::json::parse(lines[purchase]);  // line 0 is the header
  ASSERT_EQ(line["f"], purchase);
  for (nlohmann::json& in : line["in"])
    if (in[0] == "pu") {
      in[2] = 2.0;
      // y grows upwards from the bottom edge, so the height less 2 is just below the top.
      in[3] = r.screen.height - 2.0;
    }
  lines[purchase] = line.dump();
  fs::path edited = dir->Path() / "edited.jsonl";
  WriteLines(edited, lines);

  // The edited file is still well formed and must load; only the replay can notice the change.
  // Without the click the purchase does not happen, so both the levels and the money differ from
  // the recorded state.
  Replayed out = ReplayInChild(Load(edited), {}, dir->Path() / "edited-outcome.json");
  ASSERT_EQ(out.code, 0);
  ASSERT_FALSE(out.refused) << *out.refused;
  ASSERT_TRUE(out.divergedAt);
  EXPECT_EQ(*out.divergedAt, purchase);
  EXPECT_NE(out.differences.find("upgrade levels"), std::string::npos) << out.differences;
  EXPECT_NE(out.differences.find("money"), std::string::npos) << out.differences;
  EXPECT_EQ(RunMain({"--replay", edited.string()}), 1);
}

// A store that does not hold what the session's held is refused rather than replayed into a
// divergence.
TEST_F(RecordReplayTest, AStoreOtherThanTheSessionsIsRefused) {
  ASSERT_EQ(code, 0);
  // The session's own folder now holds what the session left, not what it began with.
  ReplayOutcome out = Replay(Load(file), dir->Path() / "session", {});
  ASSERT_TRUE(out.refused);
  EXPECT_NE(out.refused->find("does not hold what the session's store held"), std::string::npos)
      << *out.refused;
  // The same refusal through the command line: 2, distinct from the 1 of a divergence.
  EXPECT_EQ(RunMain({"--replay", file.string(), "--data-dir", (dir->Path() / "session").string()}), 2);
}

// One way to spoil a good recording. The name serves both as the test's suffix and as the damaged
// file's name, so it must be unique and hold only letters, digits and underscores.
struct Damage {
  std::string name;
  std::function<void(std::vector<std::string>&)> apply;
  std::string fragment;  // of the refusal
};

// GoogleTest prints a failing parameter through this operator; without it the message would show
// the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const Damage& d) {
  return os << d.name;
}

// A short recording is enough to damage.
class DamagedRecordingTest : public ::testing::TestWithParam<Damage> {
 protected:
  static void SetUpTestSuite() {
    dir = std::make_unique<testsupport::TempDir>();
    file = dir->Path() / "short.jsonl";
    // Twenty frames give 22 lines: the header at index 0, frame n at index n and the end record at
    // index 21. The damage cases index into this layout.
    code = RunMain({"--headless", "--frames", "20", "--data-dir", (dir->Path() / "session").string(),
                    "--record", file.string()});
  }
  static void TearDownTestSuite() { dir.reset(); }

  static inline std::unique_ptr<testsupport::TempDir> dir;
  static inline fs::path file;
  static inline int code = -1;
};

// Each case damages its own copy under its own name, so the shared recording stays intact for the
// others. The refusal has to name the file as well as the fault.
TEST_P(DamagedRecordingTest, IsRefusedWithTheLineAndTheFault) {
  ASSERT_EQ(code, 0);
  std::vector<std::string> lines = Lines(file);
  GetParam().apply(lines);
  fs::path damaged = dir->Path() / (GetParam().name + ".jsonl");
  WriteLines(damaged, lines);
  std::string error;
  EXPECT_FALSE(LoadRecording(damaged, error));
  EXPECT_NE(error.find(damaged.string()), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
  EXPECT_EQ(RunMain({"--replay", damaged.string()}), 2);
}

// Replaces or adds one key of the header. The header is written back as a single line, so the line
// numbers expected in the refusals do not move.
void SetHeader(std::vector<std::string>& lines, const char* key, nlohmann::json value) {
  nlohmann::json h = nlohmann::json::parse(lines[0]);
  h[key] = std::move(value);
  lines[0] = h.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedRecordingTest,
    ::testing::Values(
        Damage{"other_version", [](auto& l) { SetHeader(l, "version", 1); },
               "line 1: the recording is of version 1; this digest replays version 2 only"},
        Damage{"foreign_options",
               [](auto& l) {
                 // The header stores the session's command-line arguments, and they are parsed
                 // again on loading, so an option this program does not know refuses the whole
                 // recording.
                 SetHeader(l, "arguments", nlohmann::json::array({"--warp", "9"}));
               },
               "the session's options are not this digest's: unknown option '--warp'"},
        Damage{"not_a_recording", [](auto& l) { l = {R"({"frames": 10, "money": 3})"}; },
               "line 1: not a digest recording"},
        Damage{"empty", [](auto& l) { l.clear(); }, "empty: not a recording"},
        Damage{"cut_line", [](auto& l) { l[5] = l[5].substr(0, l[5].size() / 2); }, "line 6: not valid JSON"},
        Damage{"no_end", [](auto& l) { l.pop_back(); },
               "without its end record: the recording is incomplete"},
        Damage{"frames_out_of_order", [](auto& l) { std::swap(l[3], l[4]); },
               "line 4: frame 4 where frame 3 comes next"},
        Damage{"unknown_input", [](auto& l) { l[2] = R"({"f": 2, "dt": 0.01, "in": [["zz", 1]]})"; },
               "line 3: unknown input kind 'zz'"},
        Damage{"negative_frame_time", [](auto& l) { l[2] = R"({"f": 2, "dt": -1})"; },
               "line 3: the frame's duration -1 is not a time"},
        Damage{"wrong_type", [](auto& l) { SetHeader(l, "seed", "eleven"); }, "line 1:"},
        Damage{"after_the_end", [](auto& l) { l.push_back(R"({"f": 9999, "dt": 0.01})"); },
               "a line after the end record"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

}  // namespace record_replay_test
