/*
 * Keeps a game's key/value data in one SQLite database and survives files that are damaged, locked
 * or not writable. Opening ends in TryOpen, which checks the file, reads it and leaves the rows
 * for LoadAll to hand over. Commits then either write the entries table directly or append one
 * journal blob each, which Fold later merges into the table. Key lists and counters in memory
 * mirror the journal and change once a transaction has committed. When the file cannot be written,
 * a private copy is read, no connection is kept, and Commit returns the reason.
 */
#include "engine/store/SqliteStoreBackend.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"
#include "engine/log/MessageText.h"
#include "engine/store/DamagedFile.h"
#include "engine/store/SqliteTables.h"
#include "engine/store/StoreRows.h"
#include "engine/store/WalScan.h"

namespace engine {
namespace {

// UpgradeSchema runs this on files that may already have the table, hence IF NOT EXISTS.
// ReadSchema also compares the text with the file's own tables and on a match takes
// kEntriesColumns as the columns without asking, so the two must describe the same table.
constexpr const char* kCreateEntries =
    "CREATE TABLE IF NOT EXISTS entries("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " int_value INTEGER,"
    " real_value REAL,"
    " text_value TEXT) WITHOUT ROWID";
// Inserts leave out seq, so SQLite assigns one above the largest present; reading in order of seq
// therefore replays the commits in the order they were made.
constexpr const char* kCreateJournal =
    "CREATE TABLE IF NOT EXISTS journal(seq INTEGER PRIMARY KEY, batch BLOB NOT NULL)";

struct Column {
  std::string name, type;
  int pk;
  bool operator==(const Column&) const = default;
};
// Compared as a whole vector, so order counts as well as content. Types are in capitals because
// ReadSchema's query applies upper() to them.
const std::vector<Column> kEntriesColumns = {{"key", "TEXT", 1},
                                             {"kind", "INTEGER", 0},
                                             {"int_value", "INTEGER", 0},
                                             {"real_value", "REAL", 0},
                                             {"text_value", "TEXT", 0}};
const std::vector<Column> kJournalColumns = {{"seq", "INTEGER", 1}, {"batch", "BLOB", 0}};

// Rows per batched upsert: one statement for many rows saves most of the per-statement work.
constexpr size_t kBatchRows = 16;

// Builds one upsert for `rows` rows, which must be at least 1. Parameters number from left to
// right, five to a row, so row 2 of a batch starts at parameter 6. The update sets all four value
// columns, so a key that turns from text into a number loses its old text.
std::string UpsertSql(size_t rows) {
  std::string sql = "INSERT INTO entries(key, kind, int_value, real_value, text_value) VALUES";
  for (size_t row = 0; row < rows; ++row) sql += row == 0 ? "(?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?)";
  sql +=
      " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value,"
      " real_value = excluded.real_value, text_value = excluded.text_value";
  return sql;
}

// Binds one change's five columns from parameter `first` on. SQLITE_STATIC: the texts outlive the
// statement's step. An empty view may carry no pointer, which SQLite would bind as NULL.
int BindRow(sqlite3_stmt* statement, int first, const StoreChange& change) {
  // Holds the first error. Later binds still run, but their results do not replace it.
  // `change.value` must not be null here; WriteEntries deals with deletions before it gets this
  // far.
  int rc = SQLITE_OK;
  auto bind = [&rc](int result) {
    if (rc == SQLITE_OK) rc = result;
  };
  const char* key = change.key.empty() ? "" : change.key.data();
  bind(sqlite3_bind_text64(statement, first, key, change.key.size(), SQLITE_STATIC, SQLITE_UTF8));
  if (const auto* number = std::get_if<std::int32_t>(change.value)) {
    bind(sqlite3_bind_int64(statement, first + 1, kStoredInt));
    bind(sqlite3_bind_int64(statement, first + 2, *number));
    bind(sqlite3_bind_null(statement, first + 3));
    bind(sqlite3_bind_null(statement, first + 4));
  } else if (const auto* real = std::get_if<float>(change.value)) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, real, sizeof bits);
    bind(sqlite3_bind_int64(statement, first + 1, kStoredFloat));
    // The float's exact bits go into int_value beside the readable number: 1.0f is stored as
    // 1065353216 and 1.0. SQLite turns a NaN bound as a double into NULL, while the bits keep it.
    bind(sqlite3_bind_int64(statement, first + 2, bits));
    bind(sqlite3_bind_double(statement, first + 3, *real));
    bind(sqlite3_bind_null(statement, first + 4));
  } else {
    const std::string& text = std::get<std::string>(*change.value);
    bind(sqlite3_bind_int64(statement, first + 1, kStoredText));
    bind(sqlite3_bind_null(statement, first + 2));
    bind(sqlite3_bind_null(statement, first + 3));
    // The size is passed along, so the text is not cut at an embedded zero byte, and c_str() gives
    // a pointer even for an empty string.
    bind(sqlite3_bind_text64(statement, first + 4, text.c_str(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
  }
  return rc;
}

// Finalizes on scope exit.
struct Statement {
  sqlite3_stmt* handle = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // A null handle, left by a failed prepare, is a harmless no-op here.
  ~Statement() { sqlite3_finalize(handle); }
};

// Compiles the first statement of `sql` and returns SQLite's code. On an error `*out` is null.
int Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out, unsigned flags = 0) {
  return sqlite3_prepare_v3(db, sql, -1, flags, out, nullptr);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  // The text is asked for before the byte count, since fetching it may convert the value and
  // change its size. A NULL column gives an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

std::string Describe(const std::vector<Column>& columns) {
  std::vector<std::string> described;
  for (const Column& column : columns) described.push_back(column.name + " " + column.type);
  return Join(described, ", ");
}

// Errors that say the file or its folder cannot be written, as opposed to damage or a lock.
bool WritingRefused(int code) {
  // Extended codes carry the primary one in their low byte: SQLITE_READONLY_DIRECTORY, 1544, masks
  // to 8, SQLITE_READONLY. The lock error is compared whole, because its primary code SQLITE_IOERR
  // also covers plain read and write failures.
  const int primary = code & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN ||
         code == SQLITE_IOERR_LOCK;
}

// Whether `folder` takes a new file (the log beside the database needs that); `why` says why not.
// Asked of the file system with this process's own rights, as creating a file would be checked: a
// probe file made and removed costs every start two journalled writes to the folder.
bool FolderTakesFiles(const std::filesystem::path& folder, std::string& why) {
  // Making a file in a folder takes both write and search permission, checked for the effective
  // user.
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return true;
  why = std::strerror(errno);
  // Just a refusal counts as "no". Another error, such as a missing folder, returns true and
  // leaves it to the open that follows to report the failure.
  return errno != EACCES && errno != EROFS && errno != EPERM;
}

// A private folder for a copy of a read-only save, removed with the object.
struct PrivateFolder {
  std::filesystem::path path;
  // mkdtemp replaces the X's in place and makes the folder for this user alone. If it fails,
  // `path` stays empty, which OpenReadOnly tests.
  PrivateFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "digest-store-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~PrivateFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
};

}  // namespace

SqliteStoreBackend::SqliteStoreBackend(std::filesystem::path directory, std::chrono::milliseconds busyTimeout)
    : SqliteStoreBackend(std::move(directory), SqliteStoreOptions{busyTimeout}) {}

SqliteStoreBackend::SqliteStoreBackend(std::filesystem::path directory, SqliteStoreOptions options)
    : _file(directory / kFileName), _options(options) {
  // The reason is set before OpenReadOnly, which puts it in its messages; Commit returns it later
  // too. This branch does not create the directory.
  if (_options.readOnly) {
    _cannotSave = "saving is off for this session";
    OpenReadOnly();
    return;
  }
  Open(directory);
}

SqliteStoreBackend::~SqliteStoreBackend() {
  // Folding needs the live connection and its statements, so it comes before Close. If it fails,
  // the journal rows stay in the file and ReadRows applies them at the next start.
  if (_db && (_journalRows > 0 || !_unfolded.empty())) {
    std::string error;
    if (!Fold(error))
      Log::WarningF("Could not fold the store's journal into {} at close: {}; it is kept for the next start",
                    _file.string(), error);
  }
  Close();
}

void SqliteStoreBackend::Close() {
  // Statements go first: sqlite3_close_v2 with statements still open would leave the connection
  // alive until the last one is finalized. Both calls accept null, so this also works when no
  // store was opened.
  for (sqlite3_stmt*& statement : _statements) {
    sqlite3_finalize(statement);
    statement = nullptr;
  }
  sqlite3_close_v2(_db);
  _db = nullptr;
}

// Picks the session's mode from what TryOpen reports. A file that may not be written is read
// through a copy, a damaged one is moved aside and replaced, and in the remaining failures `_db`
// stays null and the store starts empty. Each path that cannot save sets `_cannotSave` for Commit
// to return.
void SqliteStoreBackend::Open(const std::filesystem::path& directory) {
  std::error_code ec;
  // A folder that already exists is not an error here.
  std::filesystem::create_directories(directory, ec);
  if (ec) {
    _unavailableReason = fmt::format("could not create the folder {}: {}", directory.string(), ec.message());
    _cannotSave = fmt::format("the folder {} cannot be made ({})", directory.string(), ec.message());
    Log::ErrorF("The store cannot use {}: {}. It starts empty and nothing will be saved this session",
                _file.string(), _unavailableReason);
    return;
  }
  // The log beside the database needs a folder that takes new files.
  if (std::string why; !FolderTakesFiles(directory, why)) {
    _cannotSave = fmt::format("the folder {} is read-only ({})", directory.string(), why);
    OpenReadOnly();
    return;
  }

  OpenResult opened = TryOpen(_file, true);
  if (opened.outcome == Outcome::ReadOnly) {
    _cannotSave = fmt::format("the save file {} is read-only ({})", _file.string(), opened.finding);
    OpenReadOnly();
    return;
  }
  if (opened.outcome == Outcome::Damaged) {
    // Nothing new is created until the damaged file is out of the way. If the move fails, the
    // session goes without saving rather than writing over it.
    MoveAsideResult moved = MoveAsideDamaged(_file);
    if (!moved.ok) {
      _movedAside = moved.movedTo;
      _unavailableReason = fmt::format("the damaged store file could not be moved aside ({})", moved.error);
      _cannotSave = fmt::format("the damaged save file {} could not be moved aside", _file.string());
      Log::ErrorF(
          "The store file {} is unusable: {}. Moving it aside failed ({}); nothing was deleted. The store "
          "starts empty and nothing will be saved this session",
          _file.string(), opened.finding, moved.error);
      return;
    }
    _movedAside = moved.movedTo;
    Log::ErrorF("The store file {} is unusable: {}. Moved it to {} and started with an empty store",
                _file.string(), opened.finding, moved.movedTo.string());
    // The path is free now, so this creates a new database. There is no second move: whatever else
    // goes wrong this time ends in the branch below.
    opened = TryOpen(_file, true);
  }
  if (opened.outcome != Outcome::Ok) {
    _unavailableReason = fmt::format("the store file could not be opened ({})", opened.finding);
    _cannotSave = fmt::format("the save file {} cannot be opened ({})", _file.string(), opened.finding);
    Log::ErrorF(
        "Could not open the store file {}: {}. The store starts empty and nothing will be saved this session",
        _file.string(), opened.finding);
    return;
  }
  // Changes of a journal left by a build that wrote one go into the table before rows are written.
  if (!_options.journal && _journalRows > 0) {
    // ReadRows lays the journal over the table, so an old journal row would override a newer
    // direct write: with gold=3 in the journal and gold=4 then written to the table, the next
    // start would read 3.
    std::string error;
    if (!Fold(error)) Log::WarningF("Could not fold the store's journal into {}: {}", _file.string(), error);
  }
}

// Loads the save without leaving a connection open, so `_db` stays null and commits are refused
// with `_cannotSave`, which the caller must have set.
void SqliteStoreBackend::OpenReadOnly() {
  std::error_code ec;
  if (!std::filesystem::exists(_file, ec)) {
    Log::WarningF(
        "The store has no file at {} to read, and {}: the game starts empty and nothing will be saved "
        "this session",
        _file.string(), _cannotSave);
    return;
  }
  // SQLite cannot read a log beside a file it may not write; a private copy of both reads as the
  // file does, the log's commits included. The original is never touched.
  PrivateFolder copy;
  // The copies keep the database's name and its "-wal" suffix, because SQLite finds the log by
  // that name. The "-shm" file is left out; SQLite rebuilds it from the log. The folder lives
  // until this function returns, after TryOpen has closed its connection.
  const std::filesystem::path copied = copy.path / kFileName;
  std::filesystem::path wal = _file, copiedWal = copied;
  wal += "-wal";
  copiedWal += "-wal";
  // With no private folder nothing is copied and `ec` stays clear, which is how the message below
  // tells that case from a failed copy. A missing log is normal, but one that exists must be
  // copied, since it may hold commits not yet in the main file.
  if (copy.path.empty() || !std::filesystem::copy_file(_file, copied, ec) ||
      (std::filesystem::exists(wal) && !std::filesystem::copy_file(wal, copiedWal, ec))) {
    Log::ErrorF(
        "The store file {} cannot be read ({}: {}); the game starts empty and nothing will be saved this "
        "session",
        _file.string(), _cannotSave, ec ? ec.message() : "no private folder for a copy");
    return;
  }
  // The copies are this session's own: writable, so SQLite can recover the log into them.
  for (const std::filesystem::path& own : {copied, copiedWal})
    if (std::filesystem::exists(own, ec))
      std::filesystem::permissions(
          own, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
  // Not writable: the schema is left as it is and the connection closes on return, with the rows
  // already in `_loaded`.
  const OpenResult opened = TryOpen(copied, false);
  if (opened.outcome == Outcome::Damaged) {
    Log::ErrorF(
        "The store file {} is unusable: {}. It cannot be moved aside ({}), so it stays as it is; the "
        "game starts empty and nothing will be saved this session",
        _file.string(), opened.finding, _cannotSave);
    return;
  }
  if (opened.outcome != Outcome::Ok) {
    Log::ErrorF(
        "Could not read the store file {}: {}. The game starts empty and nothing will be saved this "
        "session ({})",
        _file.string(), opened.finding, _cannotSave);
    return;
  }
  Log::WarningF("Loaded the saved game from {}, but {}: nothing will be saved this session", _file.string(),
                _cannotSave);
}

// Works from checking to writing: lock, integrity, log and schema come first, so a file that fails
// them is reported before its schema or journal mode is changed. `_db` and `_loaded` are set at
// the very end, and a failure before that closes the connection. With `writable` false the path is
// a private copy, which is why it too is opened for reading and writing.
SqliteStoreBackend::OpenResult SqliteStoreBackend::TryOpen(const std::filesystem::path& path, bool writable) {
  sqlite3* db = nullptr;
  // SQLITE_OPEN_CREATE makes a missing file an empty database, which ReadSchema reports as fresh.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite can fail without giving a handle, when memory runs out; the message then comes from
    // the code alone. It is copied before the close, which ends the handle's own text.
    std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return {WritingRefused(rc) ? Outcome::ReadOnly : Outcome::Unavailable, why};
  }
  // Closed on every early return; declared first so the statements below are finalized before.
  struct Connection {
    sqlite3* db;
    // Set once `_db` has taken the connection over, so that it outlives this function.
    bool keep = false;
    ~Connection() {
      if (!keep) sqlite3_close_v2(db);
    }
  } connection{db};
  // WritingRefused needs the full code to recognise SQLITE_IOERR_LOCK; without this call SQLite
  // would return plain SQLITE_IOERR.
  sqlite3_extended_result_codes(db, 1);
  // How long SQLite waits for another holder of the lock before it gives up with SQLITE_BUSY,
  // which ends as Unavailable.
  sqlite3_busy_timeout(db, static_cast<int>(_options.busyTimeout.count()));
  // SQLite opens a file it may not write for reading only, without a word.
  if (sqlite3_db_readonly(db, "main") == 1) return {Outcome::ReadOnly, "the file may not be written"};
  // The game is the only user of its store: holding the lock for the whole session saves the lock
  // traffic of every frame's commit, and a second copy of the game cannot overwrite this one's data.
  if ((rc = sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return {Outcome::Unavailable, fmt::format("setting its locking mode failed: {}", sqlite3_errmsg(db))};
  // Until the file has passed its checks, closing must not write into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // The check runs before the schema is looked at, so corrupt pages are reported as damage and not
  // as a strange schema.
  if (OpenResult checked = CheckIntegrity(db); checked.outcome != Outcome::Ok) return checked;
  // The first read recovered the log and took the lock: the log is as recovery found it.
  CheckWriteAheadLog(path);
  Schema schema;
  if (OpenResult read = ReadSchema(db, schema); read.outcome != Outcome::Ok) return read;
  if (writable) {
    {
      // The block finalizes this statement before the steps below. It has been stepped to a row
      // and not reset, so it would otherwise still be active when UpgradeSchema commits.
      Statement journal;
      if ((rc = Prepare(db, "PRAGMA journal_mode = WAL", &journal.handle)) != SQLITE_OK ||
          (rc = sqlite3_step(journal.handle)) != SQLITE_ROW)
        return {WritingRefused(rc) ? Outcome::ReadOnly : Outcome::Unavailable,
                fmt::format("switching it to WAL mode failed: {}", sqlite3_errmsg(db))};
      // SQLite does not report a refused switch as an error; the row names the mode in force. The
      // store works in another mode too, so this is a warning.
      if (std::string mode = ColumnText(journal.handle, 0); mode != "wal")
        Log::WarningF("The store file {} could not use WAL mode (it uses {}); commits will be slower",
                      path.string(), mode);
    }
    // In WAL mode NORMAL syncs at checkpoints instead of at each commit. A power cut can cost the
    // latest commits but does not corrupt the database.
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
      return {Outcome::Unavailable,
              fmt::format("setting its synchronous mode failed: {}", sqlite3_errmsg(db))};
    // Zero leaves SQLite's own limit. A full limit surfaces later as SQLITE_FULL, the same code as
    // a full disk.
    if (_options.maxPageCount > 0)
      sqlite3_exec(db, fmt::format("PRAGMA max_page_count = {}", _options.maxPageCount).c_str(), nullptr,
                   nullptr, nullptr);
    if (OpenResult upgraded = UpgradeSchema(db, schema); upgraded.outcome != Outcome::Ok) return upgraded;
    schema.version = kSchemaVersion;
  }
  StoreContents rows;
  // A fresh file opened without writing has no entries table to select from, so `rows` stays
  // empty. When writing, UpgradeSchema has just created the tables.
  if (!schema.fresh || writable)
    if (OpenResult read = ReadRows(db, rows); read.outcome != Outcome::Ok) return read;
  if (writable) {
    // The statements that write are prepared at their first use, mostly on the writer thread.
    _db = db;
    connection.keep = true;
    // The checks are passed, so closing may again move the log's pages into the database file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  }
  _loaded = std::move(rows);
  return {};
}

SqliteStoreBackend::OpenResult SqliteStoreBackend::CheckIntegrity(sqlite3* db) {
  // Sorts errors by what Open may do about them. Only "not a database" and "corrupt" count as
  // damage and lead to the file being moved; a lock held by another process gives Unavailable and
  // the file stays where it is.
  auto failed = [db](int code, std::string_view doing) -> OpenResult {
    const int primary = code & 0xff;
    if (primary == SQLITE_NOTADB) return {Outcome::Damaged, "it is not a database"};
    if (primary == SQLITE_CORRUPT)
      return {Outcome::Damaged, fmt::format("it is corrupt ({})", sqlite3_errmsg(db))};
    return {WritingRefused(code) ? Outcome::ReadOnly : Outcome::Unavailable,
            fmt::format("{} failed: {}", doing, sqlite3_errmsg(db))};
  };
  Statement check;
  // quick_check is the faster form of integrity_check: it does not compare index content with the
  // tables. It yields a single "ok" row or one row for each problem.
  int rc = Prepare(db, "PRAGMA quick_check", &check.handle);
  if (rc != SQLITE_OK) return failed(rc, "checking it");
  std::vector<std::string> problems;
  while ((rc = sqlite3_step(check.handle)) == SQLITE_ROW) {
    std::string line = ColumnText(check.handle, 0);
    // Three problems are enough for the message. The loop still steps to the end, so that an error
    // during the check shows up in `rc`.
    if (line != "ok" && problems.size() < 3) problems.push_back(std::move(line));
  }
  if (rc != SQLITE_DONE) return failed(rc, "checking it");
  if (!problems.empty()) return {Outcome::Damaged, "it failed the integrity check: " + Join(problems, "; ")};
  return {};
}

// Reports and preserves; it does not change the outcome of opening, since SQLite has already
// fallen back to the last intact commit.
void SqliteStoreBackend::CheckWriteAheadLog(const std::filesystem::path& path) {
  std::filesystem::path wal = path;
  wal += "-wal";
  const WalScan scan = ScanWriteAheadLog(wal);
  std::string lost;
  // SQLite's log header takes 32 bytes, so a shorter file can hold no commit and is not reported
  // as a loss.
  if (scan.present && !scan.headerValid && scan.bytes >= 32)
    lost = fmt::format("its header is damaged, so the whole log ({} bytes) was ignored", scan.bytes);
  else if (scan.lostCommits > 0)
    lost = fmt::format("it is damaged at frame {}, so the {} commit(s) from there on were dropped",
                       scan.firstBadFrame, scan.lostCommits);
  if (lost.empty()) return;
  // `path` may be the private copy, so the message names the log beside the real file.
  std::filesystem::path original = _file;
  original += "-wal";
  std::string kept = "it is kept where it is, read-only";
  // The copy is made before this connection writes anything, since new commits would go over the
  // dropped frames. A read-only session leaves the original log untouched and needs no copy.
  if (path == _file) {
    const MoveAsideResult copied = CopyAsideDamaged(wal);
    _copiedLog = copied.movedTo;
    kept = copied.ok ? fmt::format("a copy is kept at {}", copied.movedTo.string())
                     : fmt::format("keeping a copy failed ({})", copied.error);
  }
  Log::WarningF(
      "The store's write-ahead log {} lost progress: {}. The store was read as of its last intact "
      "commit; {}",
      original.string(), lost, kept);
}

SqliteStoreBackend::OpenResult SqliteStoreBackend::ReadSchema(sqlite3* db, Schema& schema) {
  std::vector<Column> entries, journal;
  std::vector<SqliteTable> tables;
  int rc = ListSqliteTables(db, tables, true);
  const bool asCreated = rc == SQLITE_OK && SqliteTablesAsCreated(tables, {{"entries", kCreateEntries},
                                                                           {"journal", kCreateJournal}});
  // Tables that match the creation text need no column queries, which saves work at each normal
  // start. Otherwise the columns are read and compared one by one.
  if (asCreated) {
    entries = kEntriesColumns;
    journal = kJournalColumns;
  } else if (rc == SQLITE_OK) {
    auto columnsOf = [db](const char* table, std::vector<Column>& found) -> int {
      Statement columns;
      int rc =
          Prepare(db, fmt::format("SELECT name, upper(type), pk FROM pragma_table_info('{}')", table).c_str(),
                  &columns.handle);
      if (rc != SQLITE_OK) return rc;
      while ((rc = sqlite3_step(columns.handle)) == SQLITE_ROW)
        found.push_back({ColumnText(columns.handle, 0), ColumnText(columns.handle, 1),
                         sqlite3_column_int(columns.handle, 2)});
      return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    rc = columnsOf("entries", entries);
    if (rc == SQLITE_OK) rc = columnsOf("journal", journal);
  }
  if (rc == SQLITE_OK) {
    Statement version;
    if ((rc = Prepare(db, "PRAGMA user_version", &version.handle)) == SQLITE_OK &&
        (rc = sqlite3_step(version.handle)) == SQLITE_ROW) {
      // The step left SQLITE_ROW in `rc`; it is set to SQLITE_OK so that the check below does not
      // take a good read for a failure.
      schema.version = sqlite3_column_int(version.handle, 0);
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) {
    if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
      return {Outcome::Damaged, fmt::format("it is corrupt ({})", sqlite3_errmsg(db))};
    return {Outcome::Unavailable, fmt::format("reading its schema failed: {}", sqlite3_errmsg(db))};
  }
  if (entries.empty()) {
    // No tables at all means a new file. Tables without 'entries' mean a database that is not this
    // store's, which must not be filled with its tables.
    if (!tables.empty()) {
      std::vector<std::string> names;
      for (const SqliteTable& table : tables) names.push_back(table.name);
      return {Outcome::Damaged,
              fmt::format("it has an unexpected schema (no table 'entries'; tables: {})", Join(names, ", "))};
    }
    // Returns before the version check, because a new database has user_version 0, which that
    // check would reject.
    schema.fresh = true;
    return {};
  }
  if (entries != kEntriesColumns)
    return {Outcome::Damaged,
            fmt::format("it has an unexpected schema (table 'entries' has columns {})", Describe(entries))};
  // A missing journal is accepted here; UpgradeSchema adds it when the file is opened for writing.
  schema.hasJournal = !journal.empty();
  if (!journal.empty() && journal != kJournalColumns)
    return {Outcome::Damaged,
            fmt::format("it has an unexpected schema (table 'journal' has columns {})", Describe(journal))};
  // Version 1 had no journal; it is brought up to date when the file is opened for writing.
  if (schema.version != 1 && schema.version != kSchemaVersion)
    return {Outcome::Damaged, fmt::format("it has an unexpected schema (version {}, expected {})",
                                          schema.version, kSchemaVersion)};
  return {};
}

// Brings a fresh file, a version-1 file or one without a journal to the current schema. Tables and
// version number change in one transaction, so an interrupted upgrade leaves the file as it was
// and is repeated at the next start.
SqliteStoreBackend::OpenResult SqliteStoreBackend::UpgradeSchema(sqlite3* db, const Schema& schema) {
  if (!schema.fresh && schema.version == kSchemaVersion && schema.hasJournal) return {};
  const std::string sql = fmt::format("BEGIN IMMEDIATE; {}; {}; PRAGMA user_version = {}; COMMIT;",
                                      kCreateEntries, kCreateJournal, kSchemaVersion);
  // sqlite3_exec allocates this text and the caller must free it; the report below reads
  // sqlite3_errmsg instead.
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  sqlite3_free(message);
  if (rc == SQLITE_OK) return {};
  // Built before the rollback, which would replace the connection's error text.
  OpenResult result{WritingRefused(rc) ? Outcome::ReadOnly : Outcome::Unavailable,
                    fmt::format("{} failed: {}", schema.fresh ? "creating its tables" : "adding its journal",
                                sqlite3_errmsg(db))};
  // sqlite3_exec stops at the first failing statement, so a transaction may still be open;
  // autocommit is off as long as it is.
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return result;
}

// Builds the current state by laying the journal over the table, and fills `_unfolded`,
// `_journalRows` and `_keptRows` on the way, which Fold later needs to do the same merge on disk.
SqliteStoreBackend::OpenResult SqliteStoreBackend::ReadRows(sqlite3* db, StoreContents& rows) {
  auto failed = [db](std::string_view doing) -> OpenResult {
    const int code = sqlite3_errcode(db) & 0xff;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
      return {Outcome::Damaged, fmt::format("it is corrupt ({})", sqlite3_errmsg(db))};
    return {Outcome::Unavailable, fmt::format("{} failed: {}", doing, sqlite3_errmsg(db))};
  };
  // Keyed by name, so that a later journal change replaces or erases what the table gave.
  std::unordered_map<std::string, StoreValue> values;
  {
    Statement select;
    if (Prepare(db, "SELECT key, kind, int_value, real_value, text_value FROM entries", &select.handle) !=
        SQLITE_OK)
      return failed("reading it");
    std::string key, problem;
    StoreValue value;
    int rc;
    while ((rc = sqlite3_step(select.handle)) == SQLITE_ROW) {
      if (DecodeEntryRow(select.handle, key, value, problem)) {
        values.insert_or_assign(std::move(key), std::move(value));
      } else {
        // One bad row is not worth the whole file; it stays on disk until that key is written.
        Log::ErrorF("The store file {} has an unreadable entry for key \"{}\": {}; skipped it",
                    _file.string(), CutForMessage(key), problem);
      }
    }
    if (rc != SQLITE_DONE) return failed("reading it");
  }
  // The journal, in commit order, on top: each row is one commit, applied whole or not at all.
  Statement select;
  const int prepared = Prepare(db, "SELECT seq, batch FROM journal ORDER BY seq", &select.handle);
  if (prepared != SQLITE_OK) {
    // A version-1 file read without writing has no journal.
    if (std::string_view(sqlite3_errmsg(db)).starts_with("no such table")) {
      rows.assign(values.begin(), values.end());
      return {};
    }
    return failed("reading its journal");
  }
  std::vector<JournalChange> changes;
  std::string problem;
  int rc;
  while ((rc = sqlite3_step(select.handle)) == SQLITE_ROW) {
    const std::int64_t seq = sqlite3_column_int64(select.handle, 0);
    // The pointer belongs to SQLite and holds until the next step, so the row is decoded before
    // the loop moves on.
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(select.handle, 1));
    const size_t size = static_cast<size_t>(sqlite3_column_bytes(select.handle, 1));
    // The whole batch is decoded before any change is applied, so a row that breaks off halfway
    // leaves no partial commit behind.
    if (sqlite3_column_type(select.handle, 1) != SQLITE_BLOB ||
        !DecodeJournal({bytes, size}, changes, problem)) {
      if (sqlite3_column_type(select.handle, 1) != SQLITE_BLOB) problem = "it holds no blob";
      Log::ErrorF(
          "The store file {} has an unreadable journal row {}: {}; skipped that commit and kept the row",
          _file.string(), seq, problem);
      // Rows arrive in order of seq, so this list is ascending, which Fold's ranges rely on.
      _keptRows.push_back(seq);
      continue;
    }
    for (JournalChange& change : changes) {
      if (change.present) {
        // Copied here and moved on the next line; the other way round there would be nothing left
        // to copy.
        _unfolded.insert_or_assign(change.key, change.value);
        values.insert_or_assign(std::move(change.key), std::move(change.value));
      } else {
        // The deletion must be remembered, not just left out. If the table has gold=5 and the
        // journal deletes it, Fold needs this empty value to remove the row, or gold would return
        // once the journal is emptied.
        _unfolded.insert_or_assign(change.key, std::nullopt);
        values.erase(change.key);
      }
    }
    // Counts readable rows only, so rows kept as unreadable do not bring the next fold closer.
    ++_journalRows;
  }
  if (rc != SQLITE_DONE) return failed("reading its journal");
  rows.assign(std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
  return {};
}

// Returns the statement from its slot, preparing it on first use. A failure leaves the slot null
// and the reason in `_stepError` and `_stepCode`, and the next call tries again.
sqlite3_stmt* SqliteStoreBackend::Prepared(StatementId id) {
  sqlite3_stmt*& statement = _statements[id];
  if (statement) return statement;
  std::string sql;
  switch (id) {
    case kBegin:
      sql = "BEGIN IMMEDIATE";
      break;
    case kCommit:
      sql = "COMMIT";
      break;
    case kRollback:
      sql = "ROLLBACK";
      break;
    case kUpsert:
      sql = UpsertSql(1);
      break;
    case kUpsertBatch:
      sql = UpsertSql(kBatchRows);
      break;
    case kRemove:
      sql = "DELETE FROM entries WHERE key = ?1";
      break;
    case kClear:
      sql = "DELETE FROM entries";
      break;
    case kAppendJournal:
      sql = "INSERT INTO journal(batch) VALUES(?1)";
      break;
    case kClearJournal:
      // Both bounds are exclusive, so a seq passed as a bound is itself spared; Fold uses this to
      // step around the rows it keeps.
      sql = "DELETE FROM journal WHERE seq > ?1 AND seq < ?2";
      break;
    case kStatementCount:
      break;
  }
  // The flag tells SQLite that the statement will be kept for long, so it stays out of the small
  // memory pool meant for short-lived ones.
  if (Prepare(_db, sql.c_str(), &statement, SQLITE_PREPARE_PERSISTENT) != SQLITE_OK) {
    _stepError = fmt::format("preparing its statements failed: {}", sqlite3_errmsg(_db));
    _stepCode = sqlite3_extended_errcode(_db);
    sqlite3_finalize(statement);
    statement = nullptr;
  }
  return statement;
}

// Moves the rows out instead of copying them, so this is meant to be called once after
// construction.
StoreContents SqliteStoreBackend::LoadAll() {
  return std::move(_loaded);
}

// Takes one step, which is enough for statements whose result rows nobody reads. The error is
// stored at once because later calls on the connection replace it; Failure picks it up from there.
bool SqliteStoreBackend::Run(sqlite3_stmt* statement) {
  if (!statement) return false;  // not prepared: Prepared() said why
  const int rc = sqlite3_step(statement);
  const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) {
    _stepError = sqlite3_errmsg(_db);
    _stepCode = sqlite3_extended_errcode(_db);
  }
  // Makes the statement ready for its next use and ends its hold on the transaction. A reset keeps
  // the bound values, so callers bind each parameter again before the next Run.
  sqlite3_reset(statement);
  return ok;
}

// Turns the last stored error into a commit result and leaves no transaction open. The text is put
// together first, because a failing rollback overwrites `_stepError`.
StoreCommitResult SqliteStoreBackend::Failure(std::string_view doing) {
  std::string error = fmt::format("{} failed: {}", doing, _stepError);
  // Some errors (a full disk among them) end the transaction by themselves.
  if (!sqlite3_get_autocommit(_db) && !Run(Prepared(kRollback)))
    error += fmt::format(" (and the rollback failed: {})", _stepError);
  // A full disk may still take the log's pages into the file; an empty log frees their room.
  if ((_stepCode & 0xff) == SQLITE_FULL)
    sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  return {false, std::move(error)};
}

StoreCommitResult SqliteStoreBackend::Commit(const StoreCommit& commit) {
  if (!_db) return {false, _cannotSave.empty() ? _unavailableReason : _cannotSave};
  return _options.journal ? CommitJournal(commit) : CommitRows(commit);
}

// Writes the changes inside a transaction that the caller has begun and must end. On false,
// `failure` says what was being done and `_stepError` why, the two halves of Failure's message.
bool SqliteStoreBackend::WriteEntries(const std::vector<StoreChange>& changes, std::string& failure) {
  // A failed bind means Run is not reached, so the error is recorded here for Failure to report.
  auto bindFailed = [this](int rc) {
    _stepError = sqlite3_errstr(rc);
    _stepCode = rc;
    return rc != SQLITE_OK;
  };
  // Keys are distinct within a commit, so writes and deletions may go in any order.
  const StoreChange* pending[kBatchRows];
  size_t pendingCount = 0;
  for (const StoreChange& change : changes) {
    if (!change.value) {
      const char* key = change.key.empty() ? "" : change.key.data();
      sqlite3_stmt* const remove = Prepared(kRemove);
      if (!remove ||
          bindFailed(sqlite3_bind_text64(remove, 1, key, change.key.size(), SQLITE_STATIC, SQLITE_UTF8)) ||
          !Run(remove)) {
        failure = fmt::format("deleting key \"{}\"", CutForMessage(change.key));
        return false;
      }
      continue;
    }
    pending[pendingCount++] = &change;
    // Upserts wait until 16 have gathered: 35 of them become two batches and three single writes
    // at the end.
    if (pendingCount < kBatchRows) continue;
    sqlite3_stmt* const batch = Prepared(kUpsertBatch);
    int rc = SQLITE_OK;
    // Each row takes five parameters: row 0 starts at 1, row 1 at 6 and row 15 at 76, ending at
    // 80.
    for (size_t row = 0; batch && row < kBatchRows && rc == SQLITE_OK; ++row)
      rc = BindRow(batch, static_cast<int>(row * 5 + 1), *pending[row]);
    if (!batch || bindFailed(rc) || !Run(batch)) {
      failure = fmt::format("writing a batch of {} keys starting with \"{}\"", kBatchRows,
                            CutForMessage(pending[0]->key));
      return false;
    }
    pendingCount = 0;
  }
  // The one-row statement is prepared only when something is left over from the batches.
  sqlite3_stmt* const upsert = pendingCount > 0 ? Prepared(kUpsert) : nullptr;
  for (size_t row = 0; row < pendingCount; ++row) {
    if (!upsert || bindFailed(BindRow(upsert, 1, *pending[row])) || !Run(upsert)) {
      failure = fmt::format("writing key \"{}\"", CutForMessage(pending[row]->key));
      return false;
    }
  }
  return true;
}

StoreCommitResult SqliteStoreBackend::CommitRows(const StoreCommit& commit) {
  if (!Run(Prepared(kBegin))) return Failure("starting the transaction");
  // The clear comes before the changes, so keys set in the same commit survive it.
  if (commit.clearAll && !Run(Prepared(kClear))) return Failure("deleting every key");
  _foldBatch.assign(commit.changes.begin(), commit.changes.end());
  if (std::string doing; !WriteEntries(_foldBatch, doing)) return Failure(doing);
  if (!Run(Prepared(kCommit))) return Failure("committing");
  return {};
}

// Appends a whole commit as one journal row instead of touching a table row for each key. Reads at
// the next start see it through ReadRows; the table catches up in Fold.
StoreCommitResult SqliteStoreBackend::CommitJournal(const StoreCommit& commit) {
  if (!Run(Prepared(kBegin))) return Failure("starting the transaction");
  if (commit.clearAll) {
    sqlite3_stmt* const clearJournal = Prepared(kClearJournal);
    // The exclusive bounds at both ends of the range take in the unreadable rows too: after a
    // clear there is nothing to keep them for.
    sqlite3_bind_int64(clearJournal, 1, std::numeric_limits<std::int64_t>::min());
    sqlite3_bind_int64(clearJournal, 2, std::numeric_limits<std::int64_t>::max());
    if (!Run(Prepared(kClear)) || !Run(clearJournal)) return Failure("deleting every key");
  }
  if (!commit.changes.empty()) {
    // `_blob` is a member, so the bytes bound as SQLITE_STATIC stay in place while the statement
    // runs.
    EncodeJournal(commit, _blob);
    sqlite3_stmt* const append = Prepared(kAppendJournal);
    if (!append || sqlite3_bind_blob64(append, 1, _blob.data(), _blob.size(), SQLITE_STATIC) != SQLITE_OK ||
        !Run(append))
      return Failure(fmt::format("writing the journal row of {} key(s)", commit.changes.size()));
  }
  if (!Run(Prepared(kCommit))) return Failure("committing");
  // Memory follows the file only from here on. Had a step above failed, the rollback would have
  // left the old journal in place, and these still describe it.
  if (commit.clearAll) {
    _unfolded.clear();
    _keptRows.clear();
    _journalRows = 0;
  }
  for (const StoreChange& change : commit.changes) {
    auto it = _unfolded.find(change.key);
    // `_unfolded` needs its own copy of the key, as the commit holds it just as a view. A key set
    // to 5, then to 7, then deleted has one entry here, with no value.
    if (it == _unfolded.end()) it = _unfolded.emplace(std::string(change.key), std::nullopt).first;
    if (change.value)
      it->second = *change.value;
    else
      it->second.reset();
  }
  // A commit without changes appended no row above, so it is not counted.
  if (!commit.changes.empty()) ++_journalRows;
  // The commit is on disk whatever becomes of the fold; a fold that fails is tried again next time.
  if (_journalRows >= kFoldRows) {
    std::string error;
    (void)Fold(error);
  }
  return {};
}

// Writes the last value of each journalled key into the table and empties the journal in the same
// transaction, so a crash leaves either the old journal or the merged table. However often a key
// was changed, it is written once.
bool SqliteStoreBackend::Fold(std::string& error) {
  if (!_db) {
    error = _cannotSave.empty() ? _unavailableReason : _cannotSave;
    return false;
  }
  if (_journalRows == 0 && _unfolded.empty()) return true;
  _foldBatch.clear();
  // A null pointer stands for a deletion. The views and pointers refer into `_unfolded`, which is
  // not touched until the fold has committed.
  for (const auto& [key, value] : _unfolded) _foldBatch.push_back({key, value ? &*value : nullptr});
  auto failed = [&](std::string_view doing) {
    // Failure rolls back, so the journal rows stay on disk and `_unfolded` still matches them; a
    // later fold can start over.
    error = Failure(doing).error;
    return false;
  };
  if (!Run(Prepared(kBegin))) return failed("starting the fold");
  if (std::string doing; !WriteEntries(_foldBatch, doing)) return failed(doing);
  // Every journal row goes but the unreadable ones, which are kept as found.
  std::int64_t low = std::numeric_limits<std::int64_t>::min();
  // The kept rows split the journal into ranges to delete. With rows 4 and 9 kept out of 1 to 10,
  // the passes remove 1 to 3, 5 to 8 and 10; with none kept, a single pass takes everything.
  std::vector<std::int64_t> bounds = _keptRows;
  bounds.push_back(std::numeric_limits<std::int64_t>::max());
  sqlite3_stmt* const clearJournal = Prepared(kClearJournal);
  for (std::int64_t high : bounds) {
    sqlite3_bind_int64(clearJournal, 1, low);
    sqlite3_bind_int64(clearJournal, 2, high);
    if (!Run(clearJournal)) return failed("emptying the journal");
    low = high;
  }
  if (!Run(Prepared(kCommit))) return failed("committing the fold");
  // Cleared only after the commit. `_keptRows` stays as it is, because those rows are still in the
  // file and the next fold must step around them again.
  _unfolded.clear();
  _journalRows = 0;
  return true;
}

}  // namespace engine
