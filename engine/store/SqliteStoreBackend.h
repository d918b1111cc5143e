#pragma once
// The store's backend on disk: one SQLite database, <directory>/store.sqlite3, in WAL mode with
// synchronous=NORMAL, so a commit survives a crash of the game without waiting for a disk sync.
//
// Tables: entries (one row per key) and journal (one row per commit, holding that commit's changes
// in one blob; StoreRows.h). A commit appends its journal row, which costs one insert whatever the
// number of keys; every kFoldRows journal rows (and when the store closes) the changes since the
// last fold are written into entries in one transaction and the journal emptied. Loading reads
// entries, then the journal rows in order.
//
// Opening, step by step: the folder (made if missing), the connection (held locked for the whole
// session, so a second copy of the game cannot write over this one), the integrity check, the
// write-ahead log (a damaged one whose commits recovery drops is copied aside and reported), the
// schema (a version-1 file gains its journal table), the rows. A file that is not a database, fails
// its check or has another schema is moved aside (never deleted) and the store starts empty. A file
// or folder that is read-only is read from a private copy (the log's commits included), and every
// commit is refused: CannotSaveReason() says why, plainly. A file that cannot be opened at all (a
// folder that cannot be made, another program holding it) leaves the store running from memory.
//
// After construction every call but the const accessors is made from one thread at a time.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/StoreBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SqliteStoreOptions {
  // How long to wait for another program holding the database locked.
  std::chrono::milliseconds busyTimeout{2000};
  // Never write: no folder is made, an existing file is read from a copy, every commit is refused.
  bool readOnly = false;
  // Commits as journal rows folded into entries now and then; false: every change its own upsert.
  bool journal = true;
  // Tests: the database may not grow beyond this many pages (a full disk); 0 for no limit.
  std::int64_t maxPageCount = 0;
};

class SqliteStoreBackend final : public StoreBackend {
 public:
  static constexpr std::string_view kFileName = "store.sqlite3";
  static constexpr int kSchemaVersion = 2;
  static constexpr size_t kFoldRows = 64;

  // Creates the directory if needed and opens (or creates) the database in it. Problems are logged.
  explicit SqliteStoreBackend(std::filesystem::path directory,
                              std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(2000));
  SqliteStoreBackend(std::filesystem::path directory, SqliteStoreOptions options);
  // Folds the journal into entries (best effort), then closes.
  ~SqliteStoreBackend() override;
  SqliteStoreBackend(const SqliteStoreBackend&) = delete;
  SqliteStoreBackend& operator=(const SqliteStoreBackend&) = delete;

  [[nodiscard]] StoreContents LoadAll() override;
  [[nodiscard]] StoreCommitResult Commit(const StoreCommit& commit) override;
  [[nodiscard]] std::string Location() const override { return _file.string(); }
  [[nodiscard]] std::string CannotSaveReason() const override { return _cannotSave; }

  [[nodiscard]] const std::filesystem::path& FilePath() const { return _file; }
  // False when the database could not be opened for writing; commits then fail.
  [[nodiscard]] bool IsOpen() const { return _db != nullptr; }
  // Where a damaged file found at start-up was moved; empty if none was.
  [[nodiscard]] const std::filesystem::path& MovedAsidePath() const { return _movedAside; }
  // Where a damaged write-ahead log was copied; empty if none was.
  [[nodiscard]] const std::filesystem::path& CopiedLogPath() const { return _copiedLog; }
  // Folds the journal into entries now; false with `error` when that failed.
  bool Fold(std::string& error);

 private:
  enum class Outcome { Ok, Damaged, ReadOnly, Unavailable };
  struct OpenResult {
    Outcome outcome = Outcome::Ok;
    std::string finding;  // what was wrong, when something was
  };
  struct Schema {
    bool fresh = false;  // no tables yet
    bool hasJournal = false;
    int version = 0;
  };

  void Open(const std::filesystem::path& directory);
  void OpenReadOnly();
  // Opens `path` (the file, or its private copy) through every step; `writable`: for this session.
  OpenResult TryOpen(const std::filesystem::path& path, bool writable);
  OpenResult CheckIntegrity(sqlite3* db);
  void CheckWriteAheadLog(const std::filesystem::path& path);
  OpenResult ReadSchema(sqlite3* db, Schema& schema);
  OpenResult UpgradeSchema(sqlite3* db, const Schema& schema);
  OpenResult ReadRows(sqlite3* db, StoreContents& rows);
  enum StatementId {
    kBegin,
    kCommit,
    kRollback,
    kUpsert,
    kUpsertBatch,
    kRemove,
    kClear,
    kAppendJournal,
    kClearJournal,
    kStatementCount
  };
  // The statement, prepared at its first use (a start that writes nothing compiles none); null
  // when it could not be, with _stepError saying why.
  sqlite3_stmt* Prepared(StatementId id);
  [[nodiscard]] bool Run(sqlite3_stmt* statement);
  StoreCommitResult CommitRows(const StoreCommit& commit);
  StoreCommitResult CommitJournal(const StoreCommit& commit);
  // Writes `changes` into entries with batched upserts and deletions, inside a transaction.
  bool WriteEntries(const std::vector<StoreChange>& changes, std::string& failure);
  StoreCommitResult Failure(std::string_view doing);
  void Close();

  std::filesystem::path _file;
  SqliteStoreOptions _options;
  std::filesystem::path _movedAside;
  std::filesystem::path _copiedLog;
  std::string _cannotSave;
  std::string _unavailableReason;
  StoreContents _loaded;
  std::string _stepError;
  int _stepCode = 0;

  // The journal since the last fold: each key's newest change (nullopt: deleted), and its rows.
  std::map<std::string, std::optional<StoreValue>, std::less<>> _unfolded;
  size_t _journalRows = 0;
  std::vector<std::int64_t> _keptRows;  // unreadable journal rows, left as they are
  std::vector<std::uint8_t> _blob;      // reused by every commit
  std::vector<StoreChange> _foldBatch;  // reused by every fold

  sqlite3* _db = nullptr;
  sqlite3_stmt* _statements[kStatementCount] = {};  // by StatementId; null until first used
};

}  // namespace engine
