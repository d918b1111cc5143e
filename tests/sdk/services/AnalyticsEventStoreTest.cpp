// The analytics file and its writer thread. This file also runs under ThreadSanitizer.
#include "sdk/services/AnalyticsEventStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "tests/support/TempDir.h"

using sdk::AnalyticsEvent;
using sdk::AnalyticsEventStore;

namespace {

// One row of the events table, with fields in the order of the SELECT in ReadRows, because the
// rows are built by position.
struct Row {
  int64_t session;
  int64_t sequence;
  std::string wallTime;
  double gameTime;
  std::string name;
  std::string params;
};

// Every row, in insertion order, read by a connection of the test's own.
std::vector<Row> ReadRows(const std::filesystem::path& file) {
  // EXPECT is used here because GoogleTest's ASSERT macros need a function that returns void.
  std::vector<Row> rows;
  sqlite3* db = nullptr;
  // Opened read-only, so a missing file fails the check and is not created by the reader.
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* select = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(
                db, "SELECT session, sequence, wall_time, game_time, name, params FROM events ORDER BY id",
                -1, &select, nullptr),
            SQLITE_OK);
  // SQLite's text pointer lasts until the next step or finalize, so the text is copied at once.
  // The columns read this way must not be NULL, since a string cannot be built from a null
  // pointer.
  auto text = [select](int column) {
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, column)));
  };
  while (sqlite3_step(select) == SQLITE_ROW)
    rows.push_back({sqlite3_column_int64(select, 0), sqlite3_column_int64(select, 1), text(2),
                    sqlite3_column_double(select, 3), text(4), text(5)});
  // The statement goes before the connection: sqlite3_close refuses to close while a statement is
  // still open.
  sqlite3_finalize(select);
  sqlite3_close(db);
  return rows;
}

// Both times derive from the sequence, so a row can be checked without a real clock: sequence 2
// gives a game time of 1.0 and a wall time ending in .25, a fraction a double holds exactly.
AnalyticsEvent Event(int64_t sequence, std::string name,
                     std::vector<sdk::AnalyticsParameter> parameters = {}) {
  return AnalyticsEvent{sequence, 1'798'000'000.25 + sequence, 0.5 * sequence, std::move(name),
                        std::move(parameters)};
}

class AnalyticsEventStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir.Path() / AnalyticsEventStore::kFileName; }
  // Counts the errors captured so far, so a test can demand silence or exactly one report, not
  // just that some text appeared.
  size_t Errors() {
    size_t n = 0;
    for (const auto& e : log->Entries()) n += e.severity == engine::LogSeverity::Error ? 1 : 0;
    return n;
  }
  testsupport::TempDir dir;
  engine::ScopedLogCapture log;
};

TEST_F(AnalyticsEventStoreTest, EventsBecomeRowsWithTheirParametersAsJson) {
  AnalyticsEventStore store(dir.Path());
  ASSERT_TRUE(store.IsOpen());
  store.Append(Event(1, "level_start", {{"level", 1}, {"level_name", "Level 1"}}));
  // The values try the edges of the conversion: an integer beyond 32 bits, text with quotes and
  // SQL in it that must arrive as plain data, and a "False" that must stay a string and not become
  // a JSON boolean.
  store.Append(Event(2, "level_end",
                     {{"level", int64_t{1} << 40},
                      {"level_name", "Robert'); DROP TABLE events;--"},
                      {"is_success", "False"}}));
  store.Append(Event(3, "no_parameters"));
  ASSERT_TRUE(store.Flush());
  const std::vector<Row> rows = ReadRows(File());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "level_start");
  EXPECT_EQ(rows[0].params, R"({"level":1,"level_name":"Level 1"})");
  EXPECT_EQ(rows[1].params,
            R"({"level":1099511627776,"level_name":"Robert'); DROP TABLE events;--","is_success":"False"})");
  EXPECT_EQ(rows[2].params, "{}");
  EXPECT_EQ(rows[1].sequence, 2);
  EXPECT_EQ(rows[1].gameTime, 1.0);
  // Sequence 1 makes the time 1798000001.25 s, so the fraction must come out as .250 in UTC.
  EXPECT_EQ(rows[0].wallTime, "2026-12-23T04:26:41.250Z");
  for (const Row& row : rows) EXPECT_EQ(row.session, store.Session());
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(AnalyticsEventStoreTest, EachStoreIsASessionAndTheDestructorWritesWhatWaits) {
  AnalyticsEventStore::Options lazy;
  lazy.interval = std::chrono::hours(1);  // only the destructor writes
  // 50 events stay far below this batch size, so neither the count nor the hour can start a write
  // before the store closes.
  lazy.wakeBatch = 1'000'000;
  int64_t first = 0;
  {
    AnalyticsEventStore store(dir.Path(), lazy);
    first = store.Session();
    for (int i = 1; i <= 50; ++i) store.Append(Event(i, "tick"));
  }
  {
    AnalyticsEventStore store(dir.Path(), lazy);
    // The second store reads the first one's session from the file, which works because the first
    // was destroyed at the end of its block.
    EXPECT_EQ(store.Session(), first + 1);
    store.Append(Event(1, "tick"));
  }
  const std::vector<Row> rows = ReadRows(File());
  ASSERT_EQ(rows.size(), 51u);
  // Index 49 is the last of the 50 rows from the first session and index 50 the single row of the
  // second, so the order holds across sessions too.
  EXPECT_EQ(rows[49].session, first);
  EXPECT_EQ(rows[49].sequence, 50);
  EXPECT_EQ(rows[50].session, first + 1);
}

// Each open reads the whole write-ahead log kept from earlier sessions: a long one is folded in and
// emptied at the next open, so starts do not get slower session after session, and nothing is lost.
TEST_F(AnalyticsEventStoreTest, ALongLogKeptFromEarlierSessionsIsFoldedInAtTheNextOpen) {
  // This path hides the fixture's log capture inside the test; Errors() still counts the capture.
  // SQLite names its write-ahead log after the database file plus "-wal", hence += and not a path
  // separator.
  std::filesystem::path log = File();
  log += "-wal";
  constexpr int kBulky = 48;  // 8 KB each: a log of well over 256 KiB
  {
    AnalyticsEventStore store(dir.Path());
    for (int i = 1; i <= kBulky; ++i) store.Append(Event(i, "bulky", {{"text", std::string(8000, 'x')}}));
  }
  // 48 events of 8000 characters are 384000 bytes of text, above the 307200 asked for here. SQLite
  // normally removes this log when the last connection closes, so its presence shows that the
  // store keeps it.
  ASSERT_GT(std::filesystem::file_size(log), 300 * 1024u) << "the session kept its log";
  {
    AnalyticsEventStore store(dir.Path());
    ASSERT_TRUE(store.IsOpen());
    store.Append(Event(1, "after"));
    ASSERT_TRUE(store.Flush());
    // Measured while the store is open and after a flush, so the size includes the new event but
    // must not include the old bulk.
    EXPECT_LT(std::filesystem::file_size(log), 64 * 1024u) << "the log was folded in and started over";
  }
  const std::vector<Row> rows = ReadRows(File());
  ASSERT_EQ(rows.size(), static_cast<size_t>(kBulky + 1));
  EXPECT_EQ(rows.back().name, "after");
  EXPECT_EQ(Errors(), 0u);
}

// A quit tells the writer to end without waiting for it: what waited is still written, and events
// that come after it ends are written by whoever flushes or destroys the store.
TEST_F(AnalyticsEventStoreTest, AfterTheWriterIsToldToEndEveryEventStillArrives) {
  AnalyticsEventStore::Options lazy;
  lazy.interval = std::chrono::hours(1);
  lazy.wakeBatch = 1'000'000;
  {
    AnalyticsEventStore store(dir.Path(), lazy);
    store.Append(Event(1, "before"));
    store.StopWriter();
    // A repeated stop must be harmless.
    store.StopWriter();
    EXPECT_TRUE(store.Flush());
    // With the interval at an hour and a huge batch, this event is written through the stop or the
    // flush, and must be counted once whichever comes first.
    EXPECT_EQ(store.WrittenCount(), 1u);
    store.Append(Event(2, "flushed"));
    std::thread other([&store] { EXPECT_TRUE(store.Flush()); });  // any thread may flush
    // Two flushes compete for one event. Both must succeed, and the count of 2 below shows that
    // neither wrote it a second time.
    EXPECT_TRUE(store.Flush());
    other.join();
    EXPECT_EQ(store.WrittenCount(), 2u);
    // Nobody flushes after this append, so the destructor has to write it with the writer already
    // told to end.
    store.Append(Event(3, "at_close"));
  }
  std::vector<std::string> names;
  for (const Row& row : ReadRows(File())) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"before", "flushed", "at_close"}));
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(AnalyticsEventStoreTest, ThreadsMayAppendAtOnceAndEveryEventArrives) {
  AnalyticsEventStore::Options small;
  // A small batch makes the writer wake often, so its writes overlap with the appends of the three
  // threads.
  small.wakeBatch = 16;
  AnalyticsEventStore store(dir.Path(), small);
  constexpr int kThreads = 3;
  constexpr int kEach = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&store, t] {
      for (int i = 1; i <= kEach; ++i) store.Append(Event(i, "thread" + std::to_string(t)));
    });
  while (store.WrittenCount() < 100) std::this_thread::yield();  // the writer works meanwhile
  for (auto& thread : threads) thread.join();
  ASSERT_TRUE(store.Flush());
  const std::vector<Row> rows = ReadRows(File());
  ASSERT_EQ(rows.size(), static_cast<size_t>(kThreads * kEach));
  // Each thread numbers its events from 1, so sequences repeat across threads and order can be
  // checked per thread only. The last character of the name gives the thread, which works while
  // there are at most ten.
  std::vector<int64_t> last(kThreads, 0);
  for (const Row& row : rows) {
    const int t = row.name.back() - '0';
    EXPECT_EQ(row.sequence, last[t] + 1) << "each thread's events keep their order";
    last[t] = row.sequence;
  }
}

TEST_F(AnalyticsEventStoreTest, ALockedFileKeepsTheEventsUntilItCanBeWrittenAgain) {
  AnalyticsEventStore::Options options;
  // The short timeout makes a write to the locked file fail quickly instead of holding up each
  // flush.
  options.busyTimeout = std::chrono::milliseconds(20);
  options.interval = std::chrono::milliseconds(20);
  options.maxPending = 5;
  AnalyticsEventStore store(dir.Path(), options);
  ASSERT_TRUE(store.IsOpen());
  // Another program holds the file locked.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // An exclusive transaction keeps the store from writing until the COMMIT below, without damaging
  // the file.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int i = 1; i <= 3; ++i) store.Append(Event(i, "kept"));
  EXPECT_FALSE(store.Flush());
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(Errors(), 1u) << "one error for the same failure";
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, File().string()));
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "kept to try again"));
  // Seven events now wait against a limit of five, so the next failed write drops sequences 1 and
  // 2 and keeps 3 to 7.
  for (int i = 4; i <= 7; ++i) store.Append(Event(i, "kept"));
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "2 waiting events were dropped"));

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // The kept events and this one make six, one above the limit, yet all six are expected in the
  // file: the append itself must not push out sequence 3.
  store.Append(Event(8, "after"));
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Info, "works again"));
  std::vector<int64_t> sequences;
  for (const Row& row : ReadRows(File())) sequences.push_back(row.sequence);
  EXPECT_EQ(sequences, (std::vector<int64_t>{3, 4, 5, 6, 7, 8}))
      << "the oldest went first, nothing else was lost";
}

TEST_F(AnalyticsEventStoreTest, ADamagedFileIsMovedAsideAndANewOneStarted) {
  // A way to spoil the file before the store opens it, with a piece of the error text that tells
  // the two kinds of damage apart.
  struct Case {
    const char* title;
    std::function<void(const std::filesystem::path&)> damage;
    const char* finding;
  };
  const std::vector<Case> cases = {
      {"not a database", [](const auto& f) { std::ofstream(f) << std::string(4096, 'x'); }, "not a database"},
      {"another program's tables",
       [](const auto& f) {
         // This is a valid SQLite database, so the store has to look at the tables to reject it;
         // opening alone would succeed.
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE scores(a, b)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       "unexpected schema"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A fresh folder per case keeps the file moved aside in one case out of the next.
    testsupport::TempDir folder;
    const auto file = folder.Path() / AnalyticsEventStore::kFileName;
    c.damage(file);
    log->Clear();
    AnalyticsEventStore store(folder.Path());
    ASSERT_TRUE(store.IsOpen());
    EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, file.string()));
    EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, c.finding));
    ASSERT_FALSE(store.MovedAsidePath().empty());
    EXPECT_TRUE(std::filesystem::exists(store.MovedAsidePath()));
    // Writing one event and finding one row shows that the replacement file works and holds
    // nothing of the damaged one.
    store.Append(Event(1, "fresh"));
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadRows(file).size(), 1u);
  }
}

TEST_F(AnalyticsEventStoreTest, AFileThatCannotBeOpenedDropsTheSessionsEventsAndSaysSo) {
  // An ordinary file stands where the store expects a folder, so no database can be created
  // beneath it.
  std::ofstream(dir.Path() / "not-a-folder") << "x";
  AnalyticsEventStore store(dir.Path() / "not-a-folder");
  EXPECT_FALSE(store.IsOpen());
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "are not saved"));
  store.Append(Event(1, "lost"));
  EXPECT_FALSE(store.Flush());
  // The error from opening stays the only one: neither the append nor the failed flush adds
  // another.
  EXPECT_EQ(Errors(), 1u);
}

}  // namespace
