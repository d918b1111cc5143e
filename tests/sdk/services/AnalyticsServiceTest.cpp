/*
 * Follows events from the analytics service into its SQLite file and reads them back as text lines
 * over a separate connection. The engine fixture supplies the frames that advance game time and
 * the quit that writes what waits. Timed and batched writes are put out of reach, so a row in the
 * file can be traced to the quit. The collection switch is checked by the absence of a store and
 * of its file.
 */
#include "sdk/services/AnalyticsService.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/support/EngineFixture.h"

using sdk::AnalyticsService;

namespace {

// name, params and game time of every event row.
std::vector<std::string> Rows(const std::filesystem::path& file) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT name, params, game_time, sequence FROM events ORDER BY id", -1, &select,
                     nullptr);
  while (sqlite3_step(select) == SQLITE_ROW)
    out.push_back(fmt::format("{} {} {:.1f} #{}",
                              reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                              reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                              sqlite3_column_double(select, 2), sqlite3_column_int64(select, 3)));
  sqlite3_finalize(select);
  sqlite3_close(db);
  return out;
}

class AnalyticsServiceTest : public testsupport::EngineTest {
 protected:
  // The paths and limits are set before the service is built, because it takes the options in its
  // constructor.
  AnalyticsService::Options Options(bool enabled = true) {
    AnalyticsService::Options options;
    options.dataDir = dir.Path();
    options.collectionEnabled = enabled;
    options.store.interval = std::chrono::hours(1);  // only a flush writes
    options.store.wakeBatch = 1'000'000;
    return options;
  }
  testsupport::TempDir dir;
};

TEST_F(AnalyticsServiceTest, EventsCarryTheGameTimeAndReachTheFileWhenTheApplicationQuits) {
  AnalyticsService analytics(Options());
  // 15 frames of 0.1 s put the first event at 1.5 s, and the 10 further ones put the second at 2.5
  // s.
  Frames(15, 0.1f);
  analytics.LogEvent(sdk::AnalyticsNames::EventLevelStart, {{"level", 1}, {"level_name", "Level 1"}});
  Frames(10, 0.1f);
  analytics.LogEvent(sdk::AnalyticsNames::EventLevelEnd, {{"level", 1}, {"is_success", "False"}});
  analytics.LogEvent("", {});
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "an event without a name was dropped"));
  const auto file = dir.Path() / sdk::AnalyticsEventStore::kFileName;
  EXPECT_TRUE(Rows(file).empty()) << "nothing written before the quit";
  // The service is still alive here, so the rows below come from the quit and not from its
  // destructor.
  engine->Quit();
  EXPECT_EQ(Rows(file), (std::vector<std::string>{R"(level_start {"level":1,"level_name":"Level 1"} 1.5 #1)",
                                                  R"(level_end {"level":1,"is_success":"False"} 2.5 #2)"}));
}

TEST_F(AnalyticsServiceTest, WithCollectionOffNothingIsWrittenAndNoFileMade) {
  {
    AnalyticsService analytics(Options(false));
    analytics.LogEvent("level_start", {{"level", 1}});
    EXPECT_EQ(analytics.Store(), nullptr);
    engine->Quit();
  }
  // Checked after both the quit and the destructor, the two moments at which a late write could
  // still have created the file.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / sdk::AnalyticsEventStore::kFileName));
  EXPECT_TRUE(log->Contains("analytics collection is off"));
}

}  // namespace
