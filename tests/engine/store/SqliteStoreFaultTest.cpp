// The SQLite store against the faults of a real machine and a real file: the journal of commits
// (read back over the table, folded now and then, a fold that fails or a row that does not read),
// an older file brought up to date, a write-ahead log damaged after a crash, a save that may only be
// read, and a disk that is full.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStoreBackend.h"
#include "engine/store/StoreRows.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace engine {
namespace {

using test::FilesStartingWith;
using test::RawDb;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

class SqliteStoreFaultTest : public ::testing::Test {
 protected:
  std::unique_ptr<KeyValueStore> Open(SqliteStoreOptions options = {}) {
    return std::make_unique<KeyValueStore>(std::make_unique<SqliteStoreBackend>(dataDir, options));
  }
  static const SqliteStoreBackend& BackendOf(const KeyValueStore& store) {
    return dynamic_cast<const SqliteStoreBackend&>(store.Backend());
  }
  std::vector<std::string> JournalRows() { return RawDb(file).Column("SELECT count(*) FROM journal"); }
  std::vector<std::string> Entries() {
    return RawDb(file).Column(
        "SELECT key || '=' || coalesce(int_value, text_value) FROM entries ORDER BY key");
  }
  // A journal row as the store writes it.
  static std::string JournalBlob(
      const std::vector<std::pair<std::string, std::optional<StoreValue>>>& changes) {
    std::vector<StoreChange> views;
    for (const auto& [key, value] : changes) views.push_back({key, value ? &*value : nullptr});
    std::vector<std::uint8_t> blob;
    EncodeJournal(StoreCommit{false, views}, blob);
    return {blob.begin(), blob.end()};
  }
  static std::string Hex(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) out += fmt::format("{:02x}", c);
    return out;
  }

  TempDir temp;
  std::filesystem::path dataDir = temp.Path() / "data";
  std::filesystem::path file = dataDir / "store.sqlite3";
  ScopedLogCapture log;
};

TEST_F(SqliteStoreFaultTest, CommitsAreJournalRowsReadBackInOrderAndFoldedIntoTheTable) {
  {
    auto store = Open();
    store->SetInt("kept", 1);
    store->SetString("text", "first");
    store->CommitDirty();
    store->SetInt("kept", 2);
    store->DeleteKey("text");
    store->SetFloat("speed", 0.5f);
    store->CommitDirty();
  }
  // Closing folded them.
  EXPECT_EQ(JournalRows(), std::vector<std::string>{"0"});
  EXPECT_EQ(Entries(), (std::vector<std::string>{"kept=2", "speed=1056964608"}));

  // Every kFoldRows commits, a fold empties the journal on the way.
  auto store = Open();
  EXPECT_EQ(store->GetInt("kept"), 2);
  EXPECT_FALSE(store->HasKey("text"));
  for (size_t frame = 1; frame <= SqliteStoreBackend::kFoldRows + 3; ++frame) {
    store->SetInt("counter", static_cast<int>(frame));
    store->CommitDirty();
  }
  store.reset();
  EXPECT_EQ(Open()->GetInt("counter"), static_cast<int>(SqliteStoreBackend::kFoldRows + 3));
  EXPECT_FALSE(log->Contains(LogSeverity::Error, "")) << log->Entries()[0].text;
}

TEST_F(SqliteStoreFaultTest, JournalRowsLeftByACrashAreAppliedOverTheTable) {
  { Open()->SetInt("coins", 1); }
  // What a killed session leaves: rows in the journal, newer than the table, one of them deleting.
  RawDb(file).Exec(
      fmt::format("INSERT INTO journal(batch) VALUES(x'{}'); INSERT INTO journal(batch) VALUES(x'{}')",
                  Hex(JournalBlob({{"coins", StoreValue(5)}, {"level", StoreValue(std::string("two"))}})),
                  Hex(JournalBlob({{"coins", StoreValue(7)}, {"level", std::nullopt}}))));
  auto store = Open();
  EXPECT_EQ(store->GetInt("coins"), 7);
  EXPECT_FALSE(store->HasKey("level"));
  store.reset();
  EXPECT_EQ(Entries(), std::vector<std::string>{"coins=7"});
}

TEST_F(SqliteStoreFaultTest, AnUnreadableJournalRowIsSkippedWholeAndKeptInTheFile) {
  { Open()->SetInt("coins", 1); }
  const std::string good = JournalBlob({{"coins", StoreValue(3)}});
  std::string cut = JournalBlob({{"coins", StoreValue(99)}, {"name", StoreValue(std::string("lost half"))}});
  cut.resize(cut.size() - 4);
  RawDb(file).Exec(fmt::format("INSERT INTO journal(seq, batch) VALUES(10, x'{}'), (11, x'{}'), (12, 'text')",
                               Hex(good), Hex(cut)));
  {
    auto store = Open();
    EXPECT_EQ(store->GetInt("coins"), 3) << "a row that does not read is applied not at all, not half";
    EXPECT_FALSE(store->HasKey("name"));
    EXPECT_TRUE(log->Contains(LogSeverity::Error, "has an unreadable journal row 11: the change at byte"));
    EXPECT_TRUE(log->Contains(LogSeverity::Error, "has an unreadable journal row 12: it holds no blob"));
    store->SetInt("coins", 4);
  }
  // The fold at close took the readable rows and left the others as they were.
  EXPECT_EQ(RawDb(file).Column("SELECT seq FROM journal ORDER BY seq"),
            (std::vector<std::string>{"11", "12"}));
  EXPECT_EQ(Open()->GetInt("coins"), 4);
}

TEST_F(SqliteStoreFaultTest, AFoldThatFailsKeepsTheJournalAndEveryCommit) {
  { Open()->SetInt("coins", 1); }
  // The table refuses the key, as a full disk would refuse the fold; the journal row goes in.
  RawDb(file).Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'poison' "
      "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
  {
    auto store = Open();
    store->SetInt("poison", 1);
    store->SetInt("coins", 2);
    EXPECT_TRUE(store->Save()) << "the commit is a journal row and succeeds";
  }
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "Could not fold the store's journal into"));
  EXPECT_EQ(JournalRows(), std::vector<std::string>{"1"});
  auto store = Open();
  EXPECT_EQ(store->GetInt("coins"), 2);
  EXPECT_EQ(store->GetInt("poison"), 1);
}

TEST_F(SqliteStoreFaultTest, AFileOfTheFirstVersionGainsItsJournalAndKeepsItsRows) {
  std::filesystem::create_directories(dataDir);
  RawDb(file).Exec(
      "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER,"
      " real_value REAL, text_value TEXT) WITHOUT ROWID; PRAGMA user_version = 1;"
      "INSERT INTO entries VALUES('Money', 1, 250, NULL, NULL)");
  {
    auto store = Open();
    EXPECT_TRUE(BackendOf(*store).MovedAsidePath().empty());
    EXPECT_EQ(store->GetInt("Money"), 250);
    store->SetInt("Money", 251);
  }
  EXPECT_EQ(RawDb(file).Column("PRAGMA user_version"), std::vector<std::string>{"2"});
  EXPECT_EQ(Open()->GetInt("Money"), 251);
  EXPECT_FALSE(log->Contains(LogSeverity::Error, ""));
}

// A copy of the database and its write-ahead log as a killed session leaves them: `commits`
// commits of "coins", each its own transaction, none of them checkpointed.
void WriteLogOfCommits(const std::filesystem::path& file, int commits) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db,
                   "PRAGMA journal_mode = WAL; CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, "
                   "kind INTEGER NOT NULL, int_value INTEGER, real_value REAL, text_value TEXT) WITHOUT "
                   "ROWID; CREATE TABLE journal(seq INTEGER PRIMARY KEY, batch BLOB NOT NULL); "
                   "PRAGMA user_version = 2; PRAGMA wal_checkpoint(TRUNCATE);",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  for (int n = 1; n <= commits; ++n)
    ASSERT_EQ(
        sqlite3_exec(
            db, fmt::format("INSERT OR REPLACE INTO entries VALUES('coins', 1, {}, NULL, NULL)", n).c_str(),
            nullptr, nullptr, nullptr),
        SQLITE_OK);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
}

TEST_F(SqliteStoreFaultTest, ADamagedWriteAheadLogIsReportedAndKeptAsItWas) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;  // on the log's bytes
    int coins;                                 // what the store reads afterwards
    const char* says;
  };
  // Each commit of one small row is one frame of a 4096-byte page: frame k starts at 32 + (k-1) * 4120.
  const auto frame = [](int k) { return 32 + static_cast<size_t>(k - 1) * (24 + 4096); };
  const Case cases[] = {
      {"garbage over the third commit",
       [&](std::string& b) { b.replace(frame(3) + 100, 50, std::string(50, 'x')); }, 2,
       "it is damaged at frame 3, so the 3 commit(s) from there on were dropped"},
      {"garbage over the header", [&](std::string& b) { b.replace(0, 8, "garbage!"); }, 0,
       "its header is damaged, so the whole log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    log->Clear();
    WriteLogOfCommits(file, 5);
    std::filesystem::path wal = file;
    wal += "-wal";
    std::string bytes = ReadBytes(wal);
    ASSERT_GE(bytes.size(), frame(6)) << "the log does not hold five commits";
    const std::string original = bytes;
    c.damage(bytes);
    WriteBytes(wal, bytes);

    auto store = Open();
    EXPECT_EQ(store->GetInt("coins", 0), c.coins);
    EXPECT_TRUE(log->Contains(LogSeverity::Warning,
                              "The store's write-ahead log " + wal.string() + " lost progress"));
    EXPECT_TRUE(log->Contains(c.says)) << (log->Entries().empty() ? "" : log->Entries()[0].text);
    const std::filesystem::path copy = BackendOf(*store).CopiedLogPath();
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(ReadBytes(copy), bytes) << "the damaged log is kept byte for byte";
    EXPECT_TRUE(log->Contains("a copy is kept at " + copy.string()));
  }
}

TEST_F(SqliteStoreFaultTest, AnIntactLogAfterACrashIsNotReported) {
  std::filesystem::create_directories(dataDir);
  WriteLogOfCommits(file, 5);
  // A commit torn by the crash: frames without their commit frame are no loss.
  std::filesystem::path wal = file;
  wal += "-wal";
  std::string bytes = ReadBytes(wal);
  bytes += std::string(4120, '\x01');
  WriteBytes(wal, bytes);
  auto store = Open();
  EXPECT_EQ(store->GetInt("coins"), 5);
  EXPECT_FALSE(log->Contains("lost progress"));
  EXPECT_TRUE(BackendOf(*store).CopiedLogPath().empty());
}

// As an unprivileged user (nobody, when the suite runs as root, since root may write anything):
// `body` runs in a child process and its exit code is the result.
int AsUnprivileged(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST_F(SqliteStoreFaultTest, AReadOnlySaveIsLoadedWithItsLogAndNothingIsWritten) {
  struct Case {
    const char* name;
    bool folderReadOnly;
    const char* reason;
  };
  const Case cases[] = {
      {"a read-only file", false, "the save file "},
      {"a read-only folder", true, "the folder "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    WriteLogOfCommits(file, 3);  // the newest value is in the log only
    std::filesystem::permissions(temp.Path(), std::filesystem::perms::all);
    std::filesystem::permissions(
        dataDir, c.folderReadOnly ? std::filesystem::perms(0555) : std::filesystem::perms::all);
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
      std::filesystem::permissions(entry.path(), std::filesystem::perms(0444));
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
      before.emplace_back(entry.path().filename().string(), ReadBytes(entry.path()));
    std::sort(before.begin(), before.end());

    const int result = AsUnprivileged([&] {
      ScopedLogCapture childLog;
      auto store = Open();
      if (store->GetInt("coins") != 3) return 1;
      if (store->NotSavingReason().rfind(c.reason, 0) != 0) return 2;
      if (!childLog->Contains(LogSeverity::Warning, "Loaded the saved game from " + file.string() + ", but"))
        return 3;
      if (!childLog->Contains("nothing will be saved this session")) return 4;
      store->SetInt("coins", 4);
      store->CommitDirty();
      if (store->Save()) return 5;
      return 0;
    });
    EXPECT_EQ(result, 0) << "1: the log's commit was not read, 2: the reason, 3-4: the message, 5: it saved";
    std::vector<std::pair<std::string, std::string>> after;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
      after.emplace_back(entry.path().filename().string(), ReadBytes(entry.path()));
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "the read-only save was changed";
    std::filesystem::permissions(dataDir, std::filesystem::perms::all);
  }
}

TEST_F(SqliteStoreFaultTest, AsAskedTheStoreReadsTheSaveAndWritesNothing) {
  { Open()->SetInt("coins", 9); }
  const std::string before = ReadBytes(file);
  {
    auto store = Open(SqliteStoreOptions{.readOnly = true});
    EXPECT_EQ(store->GetInt("coins"), 9);
    EXPECT_EQ(store->NotSavingReason(), "saving is off for this session");
    store->SetInt("coins", 10);
  }
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_EQ(Open()->GetInt("coins"), 9);
  // With nothing saved yet, nothing is made either.
  std::filesystem::remove_all(dataDir);
  Open(SqliteStoreOptions{.readOnly = true})->SetInt("coins", 1);
  EXPECT_FALSE(std::filesystem::exists(dataDir));
}

TEST_F(SqliteStoreFaultTest, AFullDiskKeepsEveryChangeInMemoryAndLeavesTheFileSound) {
  // The file may not grow past a few pages: long texts fill it up.
  const SqliteStoreOptions small{.maxPageCount = 12};
  {
    auto store = Open(small);
    store->SetInt("coins", 1);
    EXPECT_TRUE(store->Save());
    for (int i = 0; i < 40; ++i) store->SetString("big" + std::to_string(i), std::string(2000, 'x'));
    store->SetInt("coins", 2);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->NotSavingReason().find("database or disk is full") != std::string::npos, true)
        << store->NotSavingReason();
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("coins"), 2) << "the newest value stays readable";
    EXPECT_TRUE(log->Contains(LogSeverity::Error, "Kept 41 changed key(s) in memory to retry"));
  }
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "The store lost 41 changed key(s) that could not be saved"));
  EXPECT_EQ(RawDb(file).Column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  auto store = Open();
  EXPECT_EQ(store->GetInt("coins"), 1) << "the last commit that fitted is intact";
  EXPECT_FALSE(store->HasKey("big0"));
}

}  // namespace
}  // namespace engine
