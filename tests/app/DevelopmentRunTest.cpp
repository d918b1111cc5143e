// Development runs: the debug menu's command-line options, and the autoplayer completing levels
// through the menu over the shipped game, on a saved game in a temporary folder.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "debug/DebugMenu.h"
#include "game/digestion/Bowel.h"
#include "game/flow/States.h"
#include "game/score/ScoreManager.h"
#include "game/screen/UiManager.h"
#include "game/upgrades/UpgradeManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using nlohmann::json;
using Args = std::vector<std::string>;

TEST(DevelopmentOptionsTest, FlagsAndTheirValues) {
  struct Case {
    Args args;
    std::string error;  // empty: parses
  };
  // An expected error may be just a part of the message, as "not 'soon'" is, because the loop
  // below looks for it as a substring.
  const std::vector<Case> cases = {
      {{"--development"}, ""},
      {{"--autoplay", "greedy", "--complete-every", "2"}, ""},
      {{"--autoplay", "greedy", "--complete-every", "0.5"}, ""},
      {{"--autoplay", "greedy", "--complete-every", "0"},
       "--complete-every takes a number of game minutes > 0, not '0'"},
      {{"--autoplay", "greedy", "--complete-every", "soon"}, "not 'soon'"},
      {{"--complete-every", "2"}, "--complete-every is the autoplayer's: add --autoplay greedy"},
      {{"--autoplay", "greedy", "--complete-every"}, "--complete-every needs a value"},
  };
  for (const Case& c : cases) {
    // Labels a failure with the last argument, so each case needs at least one.
    SCOPED_TRACE(c.args.back());
    std::string error;
    auto options = digest::app::ParseOptions(c.args, error);
    if (c.error.empty()) {
      EXPECT_TRUE(options) << error;
    } else {
      EXPECT_FALSE(options);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

// Runs the whole application in this process and judges it by the files it leaves. Runs within one
// test share the "save" folder, so a later one continues the earlier one's game, while each test
// has a temporary folder of its own.
class DevelopmentRunTest : public ::testing::Test {
 protected:
  digest::app::Options Development(double seconds, const std::string& reportName) {
    digest::app::Options o;
    o.headless = true;
    o.development = true;
    o.seconds = seconds;
    o.dt = 0.1f;
    o.autoplay = "greedy";
    o.dataDir = (dir.Path() / "save").string();
    o.reportFile = (dir.Path() / reportName).string();
    return o;
  }
  // Uses EXPECT since ASSERT cannot return from a function with a result. A report that cannot be
  // opened gives an empty object, and the caller's own checks then fail as well.
  json Play(const digest::app::Options& o) {
    EXPECT_EQ(digest::app::Run(o), 0);
    std::ifstream in(o.reportFile);
    EXPECT_TRUE(in.good()) << "no report at " << o.reportFile;
    return in.good() ? json::parse(in) : json::object();
  }
  // Gives 0 both for a track without foods and for a name not in the report; the report itself
  // must have "tracks".
  static long FoodsAddedOn(const json& report, const std::string& track) {
    for (const json& t : report["tracks"])
      if (t["name"] == track) return t["foodsAdded"].get<long>();
    return 0;
  }

  // The level rows of the run's analytics file, oldest first: each event's name and its parameters.
  std::vector<std::pair<std::string, json>> LevelRows() {
    std::vector<std::pair<std::string, json>> rows;
    sqlite3* db = nullptr;
    const std::string file = (dir.Path() / "save" / "analytics.sqlite").string();
    // Read-only mode never creates the file, so a run that wrote no analytics fails here instead
    // of yielding an empty database. SQLite wants the handle closed even after a failed open.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << file;
      sqlite3_close(db);
      return rows;
    }
    sqlite3_stmt* select = nullptr;
    // If the statement does not compile, select is null: the loop is skipped, finalize does
    // nothing and the caller gets no rows.
    sqlite3_prepare_v2(
        db, "SELECT name, params FROM events WHERE name IN ('level_start', 'level_end') ORDER BY id", -1,
        &select, nullptr);
    // SQLite's text pointers last only until the next step, so each row is copied into a string
    // and a parsed json at once.
    while (select && sqlite3_step(select) == SQLITE_ROW)
      rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                        json::parse(reinterpret_cast<const char*>(sqlite3_column_text(select, 1))));
    // Comes before the close, which SQLite refuses while a statement is still open.
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
  }

  testsupport::TempDir dir;
};

TEST_F(DevelopmentRunTest, TheAutoplayerCompletesLevelsThroughTheMenuAndTheNextRunResumes) {
  digest::app::Options o = Development(100, "first.json");
  o.completeEvery = 0.5;  // at 30, 60 and 90 s
  json first = Play(o);
  EXPECT_EQ(first["autoplay"]["completionsRequested"], 3);
  EXPECT_EQ(first["levelsCompleted"], 3);
  // Three completions load three further levels after the first one, so four at least. The index
  // of the fourth is not checked.
  ASSERT_GE(first["levelsLoaded"].size(), 4u);
  EXPECT_EQ(first["levelsLoaded"][0], 0);
  EXPECT_EQ(first["levelsLoaded"][1], 1);
  EXPECT_EQ(first["levelsLoaded"][2], 2);
  EXPECT_EQ(first["level"], 3) << "the virtual index counts every level played";
  // The second and third levels chain their tracks: foods reach tracks 2 and 3 from the one before.
  EXPECT_GT(FoodsAddedOn(first, "Track 2"), 0);
  EXPECT_GT(FoodsAddedOn(first, "Track 3"), 0);
  EXPECT_GT(first["autoplay"]["upgradePresses"].get<long>(), 0) << "play goes on between completions";

  // Every completion reached the analytics file as a level end with its number, name and success;
  // the level starts there too.
  std::vector<json> ends;
  size_t starts = 0;
  // Read before the second run, which uses the same save folder and could add rows of its own.
  for (const auto& [name, params] : LevelRows()) {
    if (name == "level_end") ends.push_back(params);
    if (name == "level_start") ++starts;
  }
  ASSERT_EQ(ends.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // The analytics count levels from 1 while levelsLoaded counts from 0: the level loaded as
    // index 0 ends as level 1, "Level1". The success flag is the text "True", not a json boolean.
    EXPECT_EQ(ends[static_cast<size_t>(i)]["level"], i + 1);
    EXPECT_EQ(ends[static_cast<size_t>(i)]["level_name"], fmt::format("Level{}", i + 1));
    EXPECT_EQ(ends[static_cast<size_t>(i)]["is_success"], "True");
  }
  EXPECT_GE(starts, 1u);

  // Leaves completeEvery unset, so no level is completed in these 5 s and exactly one is loaded,
  // the one the first run ended on.
  json second = Play(Development(5, "second.json"));
  EXPECT_EQ(second["levelsCompleted"], 0);
  EXPECT_EQ(second["levelsLoaded"], json::array({first["levelIndex"]})) << "resumes on the stored level";
  EXPECT_EQ(second["level"], first["level"]) << "the level not completed is played again";
}

}  // namespace
