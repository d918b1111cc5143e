/*
 * Runs a key-value store against real SQLite files in a temporary folder and checks what survives
 * closing and reopening. A typical test opens a store over the fixture's folder, changes keys,
 * lets the store go out of scope so that it saves, then opens a new one or reads the file with a
 * raw connection. The order matters: an open store keeps the file locked, so raw access comes
 * before opening or after closing. Failures are planted in the file itself, as triggers, odd rows,
 * overwritten bytes or a lock held by another connection, and are recognised by the log text and
 * the pending changes.
 */
#include "engine/store/SqliteStoreBackend.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace engine {
namespace {

using test::FilesStartingWith;
using test::RawDb;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The paths are built from one another in declaration order, so temp must stay ahead of dataDir
// and dataDir ahead of file. A test that moves the store elsewhere has to assign both dataDir and
// file, since file is computed once and does not follow.
class SqliteStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<KeyValueStore> Open(
      std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(2000)) {
    return std::make_unique<KeyValueStore>(std::make_unique<SqliteStoreBackend>(dataDir, busyTimeout));
  }
  // Has no default argument on purpose of overload choice: a plain Open() can then mean the
  // timeout version alone and is not ambiguous.
  std::unique_ptr<KeyValueStore> Open(SqliteStoreOptions options) {
    return std::make_unique<KeyValueStore>(std::make_unique<SqliteStoreBackend>(dataDir, options));
  }
  // The cast throws std::bad_cast if the store runs on another backend. The result refers into the
  // store, so it must not be used once the store is reset or out of scope.
  static const SqliteStoreBackend& BackendOf(const KeyValueStore& store) {
    return dynamic_cast<const SqliteStoreBackend&>(store.Backend());
  }
  // Counts warnings as well as errors: whatever is above Info makes it true, so a test that
  // expects false also rules out warnings.
  [[nodiscard]] bool LoggedErrors() {
    for (const LogEntry& entry : log->Entries())
      if (entry.severity != LogSeverity::Info) return true;
    return false;
  }

  TempDir temp;
  std::filesystem::path dataDir = temp.Path() / "data";
  std::filesystem::path file = dataDir / "store.sqlite3";
  ScopedLogCapture log;
};

TEST_F(SqliteStoreTest, EveryKindOfValueSurvivesReopeningVerbatim) {
  // The explicit length keeps the text whole: 4 letters, the zero byte and 3 letters make 8.
  // Without it the string would end at the zero byte and the test would store plain "with".
  const std::string nul("with\0nul", 8);
  const std::string injection = "x'); DROP TABLE entries; --";
  struct Text {
    std::string key, value;
  };
  // Awkward texts appear both as keys and as values, because the two reach the database
  // separately. The empty key and the empty value are legal and must not be read back as missing.
  const std::vector<Text> texts = {
      {"quote's \"double\"", "it's \"quoted\""},
      {injection, injection},
      {"ключ 🔑", "значение ✓"},
      {nul, nul},
      {"", "empty key"},
      {"empty value", ""},
      {"long", std::string(100000, 'z')},
  };
  const std::vector<std::pair<std::string, int>> ints = {{"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}};
  // Each float is a case where a detour through decimal text or a plain number could lose
  // something: the sign of zero, the smallest denormal, infinity and NaN.
  const std::vector<std::pair<std::string, float>> floats = {
      {"fmax", FLT_MAX},      {"tiny", FLT_TRUE_MIN}, {"third", 1.0f / 3.0f},
      {"negzero", -0.0f},     {"whole", 3.0f},        {"inf", std::numeric_limits<float>::infinity()},
      {"nan", std::nanf("")},
  };
  {
    auto store = Open();
    EXPECT_TRUE(BackendOf(*store).IsOpen());
    for (const auto& t : texts) store->SetString(t.key, t.value);
    for (const auto& [key, value] : ints) store->SetInt(key, value);
    for (const auto& [key, value] : floats) store->SetFloat(key, value);
    store->CommitDirty();
    EXPECT_FALSE(store->HasPendingChanges());
  }
  auto store = Open();
  // The fallbacks here and below ("missing", 1 and 1.0f) are not among the stored values, so a key
  // that got lost cannot pass by returning its default.
  for (const auto& t : texts) EXPECT_EQ(store->GetString(t.key, "missing"), t.value) << t.key;
  for (const auto& [key, value] : ints) EXPECT_EQ(store->GetInt(key, 1), value) << key;
  for (const auto& [key, value] : floats) {
    const float read = store->GetFloat(key, 1.0f);
    // NaN is unequal even to itself, so it needs its own check. Likewise -0.0f equals 0.0f, which
    // is why the sign bit is compared separately below.
    if (std::isnan(value)) {
      EXPECT_TRUE(std::isnan(read)) << key;
    } else {
      EXPECT_EQ(read, value) << key;
      EXPECT_EQ(std::signbit(read), std::signbit(value)) << key;
    }
  }
  EXPECT_FALSE(LoggedErrors()) << log->Entries()[0].text;
  // Closing releases the file for the raw connection. The table must then hold one row per key: 7
  // texts, 3 ints and 7 floats, 17 in all.
  store.reset();
  EXPECT_EQ(RawDb(file).Column("SELECT count(*) FROM entries"),
            std::vector<std::string>{std::to_string(texts.size() + ints.size() + floats.size())});
}

TEST_F(SqliteStoreTest, DeletionsAndTypeChangesPersistAndPendingWritesAreSavedOnClose) {
  {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    store->CommitDirty();
    store->DeleteKey("b");
    store->SetString("c", "three");
    // No commit: closing the store still saves it.
  }
  {
    auto store = Open();
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetString("c"), "three");
    // The wipe and the new key go out in the same save, so the order of the calls has to be kept:
    // "a" and "c" vanish while "d", set after the wipe, stays.
    store->DeleteAll();
    store->SetFloat("d", 4.5f);
    store->Save();
  }
  auto store = Open();
  EXPECT_FALSE(store->HasKey("a") || store->HasKey("c"));
  EXPECT_EQ(store->GetFloat("d"), 4.5f);
  EXPECT_FALSE(LoggedErrors());
}

TEST_F(SqliteStoreTest, AfterAFreshStartTheNextRunFindsAnEmptyStore) {
  {
    // As the game runs it: the writer may still hold the last frame's batch when the wipe comes.
    auto store = std::make_unique<KeyValueStore>(std::make_unique<SqliteStoreBackend>(dataDir),
                                                 KeyValueStoreOptions{StoreCommits::WriterThread, {}});
    store->SetInt("Money", 1200);
    store->SetInt("Vantro.Keldra.Common__LastSuccessfulLevelIndex", 1);
    store->CommitDirty();
    // From here on the session still accepts changes and commits, but none may reach the next run.
    // The payout below tests an explicit commit after the wipe, and the upgrade tests the save at
    // closing.
    ASSERT_TRUE(store->DeleteAllForFreshStart());
    store->SetInt("Money", 1300);  // the running game's next payout
    store->CommitDirty();
    store->SetInt("FoodSpawningSpeedUpgrade", 2);  // pending at quit
  }
  auto next = Open();
  int keys = 0;
  next->ForEach([&](const std::string&, const StoreValue&) { ++keys; });
  EXPECT_EQ(keys, 0);
  EXPECT_FALSE(LoggedErrors());
}

TEST_F(SqliteStoreTest, CreatesItsFolderAndUsesWalMode) {
  // Three levels are missing, so creating just the last folder would not be enough.
  dataDir = temp.Path() / "not" / "there" / "yet";
  file = dataDir / "store.sqlite3";
  auto store = Open();
  EXPECT_EQ(BackendOf(*store).FilePath(), file);
  EXPECT_TRUE(std::filesystem::exists(file));
  store.reset();
  // WAL mode is recorded in the database file itself, so a new connection reports what the store
  // chose.
  EXPECT_EQ(RawDb(file).Column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  EXPECT_FALSE(LoggedErrors());
}

// Written as one upsert per key (the store's other way of committing).
TEST_F(SqliteStoreTest, AFailedCommitLeavesNothingHalfWrittenAndIsRetried) {
  // Without the journal a commit writes straight into the entries table, so the trigger refuses
  // the commit itself. With the journal the commit would succeed as a journal row and the refusal
  // would show up when folding.
  const SqliteStoreOptions rows{.journal = false};
  Open(rows)->SetInt("a", 1);
  // The store holds the file locked while open, so the failure is planted beforehand: writing
  // poison=4 is refused, as a full disk would refuse it.
  RawDb(file).Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'poison' AND NEW.int_value = 4 "
      "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
  // Lists the committed rows through a fresh connection, so it may run just while no store is
  // open. The fillers are reduced to one count, which is present even at zero, and ORDER BY 1
  // sorts the joined result.
  const auto committed = [this] {
    return RawDb(file).Column(
        "SELECT key || '=' || int_value FROM entries WHERE key NOT LIKE 'filler%' "
        "UNION ALL SELECT 'fillers=' || count(*) FROM entries WHERE key LIKE 'filler%' ORDER BY 1");
  };
  {
    // A full batched statement goes through, then the last key is refused.
    auto store = Open(rows);
    store->SetInt("a", 2);
    store->SetInt("b", 3);
    // With "a" and "b" these 14 make a full batch of 16 keys. "poison" is the 17th and goes out by
    // itself, which is why the error names a single key.
    for (int i = 0; i < 14; ++i) store->SetInt("filler" + std::to_string(i), i);
    store->SetInt("poison", 4);
    store->CommitDirty();
    EXPECT_TRUE(log->Contains(LogSeverity::Error, "writing key \"poison\" failed: refused by the test"));
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("a"), 2);
  }
  EXPECT_EQ(committed(), (std::vector<std::string>{"a=1", "fillers=0"}))
      << "what was written before the refused key was rolled back with it";

  {
    // This time the refused key is inside a batched statement; the retry carries everything.
    auto store = Open(rows);
    store->SetInt("poison", 4);
    store->SetInt("a", 2);
    store->SetInt("b", 3);
    // "poison" is set first this time, and 1 + 2 + 13 keys fill one batch of 16 exactly. The error
    // can therefore name just the batch and its first key.
    for (int i = 0; i < 13; ++i) store->SetInt("filler" + std::to_string(i), i);
    log->Clear();
    store->CommitDirty();
    EXPECT_TRUE(
        log->Contains(LogSeverity::Error,
                      "writing a batch of 16 keys starting with \"poison\" failed: refused by the test"));
    ASSERT_TRUE(store->HasPendingChanges());
    // The trigger refuses the value 4 alone, so 5 goes through and takes the 15 other pending keys
    // along.
    store->SetInt("poison", 5);
    EXPECT_TRUE(store->Save()) << "the next commit carries everything still pending";
  }
  EXPECT_EQ(committed(), (std::vector<std::string>{"a=2", "b=3", "fillers=13", "poison=5"}));
}

TEST_F(SqliteStoreTest, ManyKeysInOneCommitAllArrive) {
  // More keys than one batched statement holds, with deletions among them.
  constexpr int kKeys = 70;
  {
    auto store = Open();
    for (int i = 0; i < kKeys; ++i) store->SetInt("k" + std::to_string(i), i);
  }
  {
    auto store = Open();
    for (int i = 0; i < kKeys; ++i) {
      // Every third key is deleted, 24 of the 70, and the other 46 turn from int to text: k1
      // becomes "2", k69 is gone.
      if (i % 3 == 0) {
        store->DeleteKey("k" + std::to_string(i));
      } else {
        store->SetString("k" + std::to_string(i), std::to_string(i * 2));
      }
    }
  }
  auto store = Open();
  for (int i = 0; i < kKeys; ++i) {
    const std::string key = "k" + std::to_string(i);
    if (i % 3 == 0) {
      EXPECT_FALSE(store->HasKey(key)) << key;
    } else {
      EXPECT_EQ(store->GetString(key), std::to_string(i * 2)) << key;
    }
  }
  EXPECT_FALSE(LoggedErrors());
}

// What a file must hold to be recognised as damaged, and what the log must say about it.
struct DamageCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
  const char* finding;
};

// The bytes follow from their position, so each run sees the same file. They begin 13, 151, which
// is not the header of an SQLite database.
std::string Garbage(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
  return bytes;
}

// The cases go deeper step by step: no database at all, a database with other tables, the right
// table with wrong columns, and finally the right schema with broken contents.
const DamageCase kDamageCases[] = {
    {"garbage bytes", [](const std::filesystem::path& f) { WriteBytes(f, Garbage(5000)); },
     "it is not a database"},
    {"a text file", [](const std::filesystem::path& f) { WriteBytes(f, "coins=12\n"); },
     "it is not a database"},
    {"another program's database",
     [](const std::filesystem::path& f) {
       RawDb(f).Exec("CREATE TABLE players(id INTEGER, name TEXT); INSERT INTO players VALUES(1, 'Ann')");
     },
     "it has an unexpected schema (no table 'entries'; tables: players)"},
    {"a table of other columns",
     [](const std::filesystem::path& f) {
       RawDb(f).Exec(
           "CREATE TABLE entries(key TEXT PRIMARY KEY, value TEXT); INSERT INTO entries VALUES('coins', "
           "'5')");
     },
     "it has an unexpected schema (table 'entries' has columns key TEXT, value TEXT)"},
    {"overwritten pages",
     [](const std::filesystem::path& f) {
       {
         // The inner block closes the connection before the bytes are read, so the file is
         // complete by then. 300 rows of 200 characters take about 60 KB, well past the page that
         // is overwritten.
         RawDb raw(f);
         raw.Exec(
             "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, "
             "real_value REAL, text_value TEXT) WITHOUT ROWID; PRAGMA user_version = 1;"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
             "INSERT INTO entries SELECT 'key' || i, 3, NULL, NULL, printf('%.*c', 200, 'x') FROM n");
       }
       std::string bytes = ReadBytes(f);
       // With 4096-byte pages, offset 12388 lies 100 bytes into the fourth page. The first page
       // with the header and schema stays whole, so the damage has to be found by the integrity
       // check.
       bytes.replace(4096 * 3 + 100, 600, std::string(600, '\xff'));
       WriteBytes(f, bytes);
     },
     "it failed the integrity check"},
};

TEST_F(SqliteStoreTest, ADamagedFileIsMovedAsideWithItsCompanionsAndTheStoreStartsEmpty) {
  for (const DamageCase& c : kDamageCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    log->Clear();
    c.make(file);
    const std::string original = ReadBytes(file);
    std::filesystem::path wal = file;
    wal += "-wal";
    // A log the case left behind itself is not overwritten. Otherwise a stale one is planted, to
    // prove that it moves along and is not applied to the new, empty database.
    const bool withWal = !std::filesystem::exists(wal);
    if (withWal) WriteBytes(wal, "stale journal bytes");

    // Declared outside the block because the path is needed after the store, and the backend with
    // it, is gone.
    std::filesystem::path moved;
    {
      auto store = Open();
      const SqliteStoreBackend& backend = BackendOf(*store);
      EXPECT_TRUE(backend.IsOpen());
      moved = backend.MovedAsidePath();
      ASSERT_FALSE(moved.empty());
      EXPECT_EQ(moved.parent_path(), dataDir);
      EXPECT_TRUE(moved.filename().string().starts_with("store.sqlite3.damaged-")) << moved;
      EXPECT_FALSE(store->HasKey("coins"));
      EXPECT_TRUE(log->Contains(LogSeverity::Error,
                                fmt::format("The store file {} is unusable: {}", file.string(), c.finding)))
          << (log->Entries().empty() ? "" : log->Entries()[0].text);
      EXPECT_TRUE(
          log->Contains(fmt::format("Moved it to {} and started with an empty store", moved.string())));
      store->SetInt("coins", 5);
    }
    EXPECT_EQ(ReadBytes(moved), original) << "the damaged file is kept byte for byte";
    if (withWal) {
      // The moved log keeps the database's new name plus "-wal", the name under which SQLite looks
      // for it.
      std::filesystem::path movedWal = moved;
      movedWal += "-wal";
      EXPECT_EQ(ReadBytes(movedWal), "stale journal bytes");
    }
    // The first opening logged an error by design; without clearing, the check for a quiet second
    // opening would fail.
    log->Clear();
    auto store = Open();
    EXPECT_TRUE(BackendOf(*store).MovedAsidePath().empty()) << "the new file is sound";
    EXPECT_EQ(store->GetInt("coins"), 5);
    EXPECT_FALSE(LoggedErrors());
  }
}

TEST_F(SqliteStoreTest, DamagedFilesFoundInTheSameSecondAreAllKept) {
  std::filesystem::create_directories(dataDir);
  for (int i = 0; i < 3; ++i) {
    // Overwrites the sound file the previous round left behind. Each text is different, so a kept
    // copy that replaced an earlier one would show up as a missing entry.
    WriteBytes(file, "damaged copy " + std::to_string(i));
    auto store = Open();
  }
  std::vector<std::string> kept;
  for (const auto& path : FilesStartingWith(dataDir, "store.sqlite3.damaged-"))
    kept.push_back(ReadBytes(path));
  // Sorted by content, so the result does not depend on the order in which the files are listed.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"damaged copy 0", "damaged copy 1", "damaged copy 2"}));
}

TEST_F(SqliteStoreTest, AnUnreadableRowIsSkippedAndLeftInTheFile) {
  {
    auto store = Open();
    store->SetInt("good", 1);
  }
  // Each row breaks one rule: a kind that does not exist, 2 to the power of 40 where 32 bits are
  // the limit, and a text entry whose text is NULL.
  RawDb(file).Exec(
      "INSERT INTO entries VALUES('odd kind', 9, 1, NULL, NULL);"
      "INSERT INTO entries VALUES('too big', 1, 1099511627776, NULL, NULL);"
      "INSERT INTO entries VALUES('no text', 3, NULL, NULL, NULL)");
  {
    auto store = Open();
    // Bad rows in a sound table are not a damaged file: it stays in place and the good row loads.
    EXPECT_TRUE(BackendOf(*store).MovedAsidePath().empty());
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_FALSE(store->HasKey("odd kind") || store->HasKey("too big") || store->HasKey("no text"));
    for (const char* expected : {"entry for key \"odd kind\": its kind 9 is unknown",
                                 "entry for key \"too big\": its int_value is not a 32-bit integer",
                                 "entry for key \"no text\": its text_value is not a text"})
      EXPECT_TRUE(log->Contains(LogSeverity::Error, expected)) << expected;
    EXPECT_TRUE(log->Contains(file.string()));
    store->SetString("odd kind", "fixed");
  }
  // Saving "odd kind" replaced its unreadable row, while the two keys nobody wrote are still there
  // untouched.
  EXPECT_EQ(RawDb(file).Column("SELECT key FROM entries ORDER BY key"),
            (std::vector<std::string>{"good", "no text", "odd kind", "too big"}));
  EXPECT_EQ(Open()->GetString("odd kind"), "fixed");
}

TEST_F(SqliteStoreTest, AFolderThatCannotBeMadeLeavesTheStoreInMemoryWithCommitsPending) {
  const std::filesystem::path blocker = temp.Path() / "blocker";
  WriteBytes(blocker, "a file where the folder should go");
  // The parent is a regular file, so creating the folder must fail whatever rights the user has.
  dataDir = blocker / "data";
  file = dataDir / "store.sqlite3";
  auto store = Open();
  EXPECT_FALSE(BackendOf(*store).IsOpen());
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "could not create the folder " + dataDir.string()));
  store->SetInt("coins", 3);
  EXPECT_EQ(store->GetInt("coins"), 3);
  store->CommitDirty();
  EXPECT_TRUE(store->HasPendingChanges());
  EXPECT_FALSE(store->Save());
  // The system's own text for the error is looked up, since its wording differs between platforms.
  EXPECT_EQ(store->NotSavingReason(), "the folder " + dataDir.string() + " cannot be made (" +
                                          std::make_error_code(std::errc::not_a_directory).message() + ")");
  EXPECT_EQ(ReadBytes(blocker), "a file where the folder should go");
}

TEST_F(SqliteStoreTest, ASecondCopyOfTheGameCannotWriteOverTheFirst) {
  auto first = Open();
  first->SetInt("coins", 10);
  first->CommitDirty();
  {
    // A short wait of 20 ms, since the first store keeps its lock for as long as it is open and
    // waiting longer gains nothing.
    auto second = Open(std::chrono::milliseconds(20));
    EXPECT_FALSE(BackendOf(*second).IsOpen());
    // A lock is not damage. Moving the file aside here would take it away from the store that is
    // using it.
    EXPECT_TRUE(BackendOf(*second).MovedAsidePath().empty());
    EXPECT_TRUE(log->Contains(LogSeverity::Error, "Could not open the store file " + file.string()));
    EXPECT_TRUE(log->Contains("database is locked"));
    second->SetInt("coins", 1);
    second->CommitDirty();
    EXPECT_TRUE(second->HasPendingChanges());
  }
  first->SetInt("coins", 11);
  first->CommitDirty();
  EXPECT_FALSE(first->HasPendingChanges());
  first.reset();
  EXPECT_EQ(Open()->GetInt("coins"), 11);
  EXPECT_TRUE(FilesStartingWith(dataDir, "store.sqlite3.damaged-").empty());
}

TEST_F(SqliteStoreTest, ADatabaseLockedByAnotherProgramIsNotTreatedAsDamaged) {
  {
    auto store = Open();
    store->SetInt("coins", 8);
  }
  {
    RawDb holder(file);
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read, so the exclusive locking mode is
    // needed to shut the store out entirely. The update finds its row because closing the store
    // folded "coins" into the table.
    holder.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE entries SET int_value = 9");
    auto store = Open(std::chrono::milliseconds(20));
    EXPECT_FALSE(BackendOf(*store).IsOpen());
    EXPECT_TRUE(BackendOf(*store).MovedAsidePath().empty());
    EXPECT_TRUE(log->Contains(LogSeverity::Error, "Could not open the store file " + file.string()));
    EXPECT_TRUE(FilesStartingWith(dataDir, "store.sqlite3.damaged-").empty());
    holder.Exec("COMMIT");
  }
  // 9 instead of 8 shows that the other program's write survived the failed opening.
  EXPECT_EQ(Open()->GetInt("coins"), 9);
}

}  // namespace
}  // namespace engine
