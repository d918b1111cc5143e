#pragma once
// The store's backend on disk: one SQLite database, <directory>/store.sqlite3, in WAL mode with
// synchronous=NORMAL, so a commit survives a crash of the game without waiting for a disk sync.
// A file that is not a database, fails its integrity check or has another schema is moved aside
// (never deleted) and the store starts empty; a file that cannot be opened at all leaves the store
// running from memory, with every commit failing and so kept pending.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/store/StoreBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStoreBackend final : public StoreBackend {
 public:
  static constexpr std::string_view kFileName = "store.sqlite3";

  // Creates the directory if needed and opens (or creates) the database in it. Problems are logged.
  // `busyTimeout`: how long to wait for another program holding the database locked.
  explicit SqliteStoreBackend(std::filesystem::path directory,
                              std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(2000));
  ~SqliteStoreBackend() override;
  SqliteStoreBackend(const SqliteStoreBackend&) = delete;
  SqliteStoreBackend& operator=(const SqliteStoreBackend&) = delete;

  [[nodiscard]] StoreContents LoadAll() override;
  [[nodiscard]] StoreCommitResult Commit(const StoreCommit& commit) override;
  [[nodiscard]] std::string Location() const override { return _file.string(); }

  [[nodiscard]] const std::filesystem::path& FilePath() const { return _file; }
  // False when the database could not be opened; commits then fail.
  [[nodiscard]] bool IsOpen() const { return _db != nullptr; }
  // Where a damaged file found at start-up was moved; empty if none was.
  [[nodiscard]] const std::filesystem::path& MovedAsidePath() const { return _movedAside; }

 private:
  enum class Outcome { Ok, Damaged, Unavailable };
  struct OpenResult {
    Outcome outcome;
    std::string finding;  // what was wrong, when something was
  };

  OpenResult TryOpen();
  [[nodiscard]] bool Run(sqlite3_stmt* statement);
  void Close();

  std::filesystem::path _file;
  std::chrono::milliseconds _busyTimeout;
  std::filesystem::path _movedAside;
  std::string _unavailableReason;
  StoreContents _loaded;
  std::string _stepError;

  sqlite3* _db = nullptr;
  sqlite3_stmt* _begin = nullptr;
  sqlite3_stmt* _commit = nullptr;
  sqlite3_stmt* _rollback = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _upsertBatch = nullptr;
  sqlite3_stmt* _remove = nullptr;
  sqlite3_stmt* _clear = nullptr;
};

}  // namespace engine
