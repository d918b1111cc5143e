#include "engine/store/SqliteStoreBackend.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/DamagedFile.h"

namespace engine {
namespace {

constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS entries("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " int_value INTEGER,"
    " real_value REAL,"
    " text_value TEXT) WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

// The kind column; fixed numbers, independent of the order of StoreValue's alternatives.
constexpr std::int64_t kKindInt = 1;
constexpr std::int64_t kKindFloat = 2;
constexpr std::int64_t kKindText = 3;

struct Column {
  std::string name, type;
  int pk;
  bool operator==(const Column&) const = default;
};
const std::vector<Column> kExpectedColumns = {{"key", "TEXT", 1},
                                              {"kind", "INTEGER", 0},
                                              {"int_value", "INTEGER", 0},
                                              {"real_value", "REAL", 0},
                                              {"text_value", "TEXT", 0}};

// Rows per batched upsert: one statement for many rows saves most of the per-statement work.
constexpr size_t kBatchRows = 16;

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
  int rc = SQLITE_OK;
  auto bind = [&rc](int result) {
    if (rc == SQLITE_OK) rc = result;
  };
  const char* key = change.key.empty() ? "" : change.key.data();
  bind(sqlite3_bind_text64(statement, first, key, change.key.size(), SQLITE_STATIC, SQLITE_UTF8));
  if (const auto* number = std::get_if<std::int32_t>(change.value)) {
    bind(sqlite3_bind_int64(statement, first + 1, kKindInt));
    bind(sqlite3_bind_int64(statement, first + 2, *number));
    bind(sqlite3_bind_null(statement, first + 3));
    bind(sqlite3_bind_null(statement, first + 4));
  } else if (const auto* real = std::get_if<float>(change.value)) {
    bind(sqlite3_bind_int64(statement, first + 1, kKindFloat));
    bind(sqlite3_bind_int64(statement, first + 2, std::bit_cast<std::uint32_t>(*real)));
    bind(sqlite3_bind_double(statement, first + 3, *real));
    bind(sqlite3_bind_null(statement, first + 4));
  } else {
    const std::string& text = std::get<std::string>(*change.value);
    bind(sqlite3_bind_int64(statement, first + 1, kKindText));
    bind(sqlite3_bind_null(statement, first + 2));
    bind(sqlite3_bind_null(statement, first + 3));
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
  ~Statement() { sqlite3_finalize(handle); }
};

int Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out, unsigned flags = 0) {
  return sqlite3_prepare_v3(db, sql, -1, flags, out, nullptr);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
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

// A row as written by this store, or why it is not one.
bool DecodeRow(sqlite3_stmt* row, std::string& key, StoreValue& value, std::string& problem) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
    problem = "its key is not a text";
    return false;
  }
  key = ColumnText(row, 0);
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
    problem = "its kind is not a number";
    return false;
  }
  const std::int64_t kind = sqlite3_column_int64(row, 1);
  if (kind == kKindInt) {
    const std::int64_t number = sqlite3_column_int64(row, 2);
    if (sqlite3_column_type(row, 2) != SQLITE_INTEGER || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
      problem = "its int_value is not a 32-bit integer";
      return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
  }
  if (kind == kKindFloat) {
    // real_value is the readable form; int_value carries the exact bits, because SQLite stores a NaN
    // as NULL and -0 as 0. The bits win unless real_value was changed to a different number.
    const int type = sqlite3_column_type(row, 3);
    const double number = sqlite3_column_double(row, 3);
    const std::int64_t bits = sqlite3_column_int64(row, 2);
    const bool haveBits = sqlite3_column_type(row, 2) == SQLITE_INTEGER && bits >= 0 && bits <= UINT32_MAX;
    const float exact = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (haveBits && (type == SQLITE_NULL || static_cast<double>(exact) == number)) {
      value = exact;
      return true;
    }
    if ((type != SQLITE_FLOAT && type != SQLITE_INTEGER) ||
        (std::isfinite(number) && std::fabs(number) > FLT_MAX)) {
      problem = "its real_value is not a 32-bit float";
      return false;
    }
    value = static_cast<float>(number);
    return true;
  }
  if (kind == kKindText) {
    if (sqlite3_column_type(row, 4) != SQLITE_TEXT) {
      problem = "its text_value is not a text";
      return false;
    }
    value = ColumnText(row, 4);
    return true;
  }
  problem = fmt::format("its kind {} is unknown", kind);
  return false;
}

}  // namespace

SqliteStoreBackend::SqliteStoreBackend(std::filesystem::path directory, std::chrono::milliseconds busyTimeout)
    : _file(directory / kFileName), _busyTimeout(busyTimeout) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) {
    _unavailableReason = fmt::format("could not create the folder {}: {}", directory.string(), ec.message());
    Log::ErrorF("The store cannot use {}: {}. It starts empty and nothing will be saved this session",
                _file.string(), _unavailableReason);
    return;
  }

  OpenResult opened = TryOpen();
  if (opened.outcome == Outcome::Damaged) {
    MoveAsideResult moved = MoveAsideDamaged(_file);
    if (!moved.ok) {
      _movedAside = moved.movedTo;
      _unavailableReason = fmt::format("the damaged store file could not be moved aside ({})", moved.error);
      Log::ErrorF(
          "The store file {} is unusable: {}. Moving it aside failed ({}); nothing was deleted. The store "
          "starts empty and nothing will be saved this session",
          _file.string(), opened.finding, moved.error);
      return;
    }
    _movedAside = moved.movedTo;
    Log::ErrorF("The store file {} is unusable: {}. Moved it to {} and started with an empty store",
                _file.string(), opened.finding, moved.movedTo.string());
    opened = TryOpen();
  }
  if (opened.outcome != Outcome::Ok) {
    _unavailableReason = fmt::format("the store file could not be opened ({})", opened.finding);
    Log::ErrorF(
        "Could not open the store file {}: {}. The store starts empty and nothing will be saved this session",
        _file.string(), opened.finding);
  }
}

SqliteStoreBackend::~SqliteStoreBackend() {
  Close();
}

void SqliteStoreBackend::Close() {
  for (sqlite3_stmt** statement :
       {&_begin, &_commit, &_rollback, &_upsert, &_upsertBatch, &_remove, &_clear}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(_db);
  _db = nullptr;
}

SqliteStoreBackend::OpenResult SqliteStoreBackend::TryOpen() {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(_file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return {Outcome::Unavailable, why};
  }
  // Closed on every early return; declared first so the statements below are finalized before.
  struct Connection {
    sqlite3* db;
    bool keep = false;
    ~Connection() {
      if (!keep) sqlite3_close_v2(db);
    }
  } connection{db};
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, static_cast<int>(_busyTimeout.count()));
  // The game is the only user of its store: holding the lock for the whole session saves the lock
  // traffic of every frame's commit, and a second copy of the game cannot overwrite this one's data.
  if ((rc = sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return {Outcome::Unavailable, fmt::format("setting its locking mode failed: {}", sqlite3_errmsg(db))};
  // Until the file has passed its checks, closing must not write into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  auto failed = [db](int code, std::string_view doing) -> OpenResult {
    const int primary = code & 0xff;
    if (primary == SQLITE_NOTADB) return {Outcome::Damaged, "it is not a database"};
    if (primary == SQLITE_CORRUPT)
      return {Outcome::Damaged, fmt::format("it is corrupt ({})", sqlite3_errmsg(db))};
    return {Outcome::Unavailable, fmt::format("{} failed: {}", doing, sqlite3_errmsg(db))};
  };

  {
    Statement check;
    if ((rc = Prepare(db, "PRAGMA quick_check", &check.handle)) != SQLITE_OK)
      return failed(rc, "checking it");
    std::vector<std::string> problems;
    while ((rc = sqlite3_step(check.handle)) == SQLITE_ROW) {
      std::string line = ColumnText(check.handle, 0);
      if (line != "ok" && problems.size() < 3) problems.push_back(std::move(line));
    }
    if (rc != SQLITE_DONE) return failed(rc, "checking it");
    if (!problems.empty())
      return {Outcome::Damaged, "it failed the integrity check: " + Join(problems, "; ")};
  }

  bool fresh = false;
  {
    Statement columns;
    if ((rc = Prepare(db, "SELECT name, upper(type), pk FROM pragma_table_info('entries')",
                      &columns.handle)) != SQLITE_OK)
      return failed(rc, "reading its schema");
    std::vector<Column> found;
    while ((rc = sqlite3_step(columns.handle)) == SQLITE_ROW)
      found.push_back({ColumnText(columns.handle, 0), ColumnText(columns.handle, 1),
                       sqlite3_column_int(columns.handle, 2)});
    if (rc != SQLITE_DONE) return failed(rc, "reading its schema");

    Statement tables;
    if ((rc = Prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table'", &tables.handle)) !=
        SQLITE_OK)
      return failed(rc, "reading its schema");
    std::vector<std::string> tableNames;
    while ((rc = sqlite3_step(tables.handle)) == SQLITE_ROW)
      tableNames.push_back(ColumnText(tables.handle, 0));
    if (rc != SQLITE_DONE) return failed(rc, "reading its schema");

    Statement version;
    if ((rc = Prepare(db, "PRAGMA user_version", &version.handle)) != SQLITE_OK ||
        (rc = sqlite3_step(version.handle)) != SQLITE_ROW)
      return failed(rc, "reading its schema");
    const int userVersion = sqlite3_column_int(version.handle, 0);

    if (found.empty()) {
      if (!tableNames.empty())
        return {Outcome::Damaged, fmt::format("it has an unexpected schema (no table 'entries'; tables: {})",
                                              Join(tableNames, ", "))};
      fresh = true;
    } else if (found != kExpectedColumns) {
      std::vector<std::string> described;
      for (const Column& column : found) described.push_back(column.name + " " + column.type);
      return {Outcome::Damaged, fmt::format("it has an unexpected schema (table 'entries' has columns {})",
                                            Join(described, ", "))};
    } else if (userVersion != kSchemaVersion) {
      return {Outcome::Damaged, fmt::format("it has an unexpected schema (version {}, expected {})",
                                            userVersion, kSchemaVersion)};
    }
  }

  {
    Statement journal;
    if ((rc = Prepare(db, "PRAGMA journal_mode = WAL", &journal.handle)) != SQLITE_OK ||
        (rc = sqlite3_step(journal.handle)) != SQLITE_ROW)
      return failed(rc, "switching it to WAL mode");
    if (std::string mode = ColumnText(journal.handle, 0); mode != "wal")
      Log::WarningF("The store file {} could not use WAL mode (it uses {}); commits will be slower",
                    _file.string(), mode);
  }
  char* message = nullptr;
  if ((rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return failed(rc, "setting its synchronous mode");
  if (fresh && (rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, &message)) != SQLITE_OK) {
    OpenResult result = failed(rc, "creating its table");
    sqlite3_free(message);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return result;
  }

  StoreContents rows;
  {
    Statement select;
    if ((rc = Prepare(db, "SELECT key, kind, int_value, real_value, text_value FROM entries",
                      &select.handle)) != SQLITE_OK)
      return failed(rc, "reading it");
    std::string key, problem;
    StoreValue value;
    while ((rc = sqlite3_step(select.handle)) == SQLITE_ROW) {
      if (DecodeRow(select.handle, key, value, problem)) {
        rows.emplace_back(std::move(key), std::move(value));
      } else {
        // One bad row is not worth the whole file; it stays on disk until that key is written.
        Log::ErrorF("The store file {} has an unreadable entry for key \"{}\": {}; skipped it",
                    _file.string(), key, problem);
      }
    }
    if (rc != SQLITE_DONE) return failed(rc, "reading it");
  }

  const std::string upsertOne = UpsertSql(1), upsertBatch = UpsertSql(kBatchRows);
  const struct {
    sqlite3_stmt** target;
    const char* sql;
  } statements[] = {
      {&_begin, "BEGIN IMMEDIATE"},
      {&_commit, "COMMIT"},
      {&_rollback, "ROLLBACK"},
      {&_upsert, upsertOne.c_str()},
      {&_upsertBatch, upsertBatch.c_str()},
      {&_remove, "DELETE FROM entries WHERE key = ?1"},
      {&_clear, "DELETE FROM entries"},
  };
  _db = db;  // Close() below finalizes what was prepared if a later one fails
  for (const auto& statement : statements) {
    if ((rc = Prepare(db, statement.sql, statement.target, SQLITE_PREPARE_PERSISTENT)) != SQLITE_OK) {
      OpenResult result = failed(rc, "preparing its statements");
      connection.keep = true;
      Close();
      return result;
    }
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  connection.keep = true;
  _loaded = std::move(rows);
  return {Outcome::Ok, {}};
}

StoreContents SqliteStoreBackend::LoadAll() {
  return std::move(_loaded);
}

bool SqliteStoreBackend::Run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) _stepError = sqlite3_errmsg(_db);
  sqlite3_reset(statement);
  return ok;
}

StoreCommitResult SqliteStoreBackend::Commit(const StoreCommit& commit) {
  if (!_db) return {false, _unavailableReason};
  auto fail = [this](std::string_view doing) -> StoreCommitResult {
    std::string error = fmt::format("{} failed: {}", doing, _stepError);
    // Some errors (a full disk among them) end the transaction by themselves.
    if (!sqlite3_get_autocommit(_db) && !Run(_rollback))
      error += fmt::format(" (and the rollback failed: {})", _stepError);
    return {false, std::move(error)};
  };
  auto bindFailed = [this](int rc) {
    _stepError = sqlite3_errstr(rc);
    return rc != SQLITE_OK;
  };

  if (!Run(_begin)) return fail("starting the transaction");
  if (commit.clearAll && !Run(_clear)) return fail("deleting every key");

  // Keys are distinct within a commit, so writes and deletions may go in any order.
  const StoreChange* pending[kBatchRows];
  size_t pendingCount = 0;
  for (const StoreChange& change : commit.changes) {
    if (!change.value) {
      const char* key = change.key.empty() ? "" : change.key.data();
      if (bindFailed(sqlite3_bind_text64(_remove, 1, key, change.key.size(), SQLITE_STATIC, SQLITE_UTF8)) ||
          !Run(_remove))
        return fail(fmt::format("deleting key \"{}\"", change.key));
      continue;
    }
    pending[pendingCount++] = &change;
    if (pendingCount < kBatchRows) continue;
    int rc = SQLITE_OK;
    for (size_t row = 0; row < kBatchRows && rc == SQLITE_OK; ++row)
      rc = BindRow(_upsertBatch, static_cast<int>(row * 5 + 1), *pending[row]);
    if (bindFailed(rc) || !Run(_upsertBatch))
      return fail(
          fmt::format("writing a batch of {} keys starting with \"{}\"", kBatchRows, pending[0]->key));
    pendingCount = 0;
  }
  for (size_t row = 0; row < pendingCount; ++row) {
    if (bindFailed(BindRow(_upsert, 1, *pending[row])) || !Run(_upsert))
      return fail(fmt::format("writing key \"{}\"", pending[row]->key));
  }
  if (!Run(_commit)) return fail("committing");
  return {};
}

}  // namespace engine
