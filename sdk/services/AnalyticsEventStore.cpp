/*
 * Saves analytics events to an SQLite file from one writer thread, which first opens the file and
 * then commits waiting events in batches. Append only queues an event under the lock; the writer
 * swaps the queue out, writes it without the lock and books the result. The counters keep one sum
 * under that lock: appended equals written plus dropped plus what is still queued or being
 * written, and Flush relies on it. Once the writer has ended, Flush and the destructor write the
 * remainder themselves.
 */
#include "sdk/services/AnalyticsEventStore.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <ctime>
#include <iterator>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/store/DamagedFile.h"
#include "engine/store/SqliteTables.h"

namespace sdk {
namespace {

// Stored in user_version when the tables are created and compared at each later open. A file with
// another number is moved aside, so raising this without adding a migration starts every existing
// file anew.
constexpr int kSchemaVersion = 1;
// A few dozen short sessions' events; recovering a log this long costs an open well under a
// millisecond.
constexpr std::uintmax_t kFoldLogAtBytes = 256 * 1024;
constexpr std::string_view kCreateSessions =
    "CREATE TABLE sessions(id INTEGER PRIMARY KEY AUTOINCREMENT, started_at TEXT NOT NULL)";
constexpr std::string_view kCreateEvents =
    "CREATE TABLE events(id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " session INTEGER NOT NULL REFERENCES sessions(id),"
    " sequence INTEGER NOT NULL,"
    " wall_time TEXT NOT NULL,"
    " game_time REAL NOT NULL,"
    " name TEXT NOT NULL,"
    " params TEXT NOT NULL)";

const std::vector<std::string> kSessionColumns = {"id", "started_at"};
const std::vector<std::string> kEventColumns = {"id",        "session", "sequence", "wall_time",
                                                "game_time", "name",    "params"};

// "2026-12-24T01:38:49.123Z"
std::string IsoUtc(double secondsSinceEpoch) {
  double whole = std::floor(secondsSinceEpoch);
  auto millis = static_cast<int>(std::lround((secondsSinceEpoch - whole) * 1000.0));
  // Rounding can reach a full second: 12.9996 gives whole 12 and 999.6 ms, which rounds to 1000.
  // The carry makes it 13.000; without it the text would show four digits after the point.
  if (millis == 1000) {
    whole += 1;
    millis = 0;
  }
  const auto time = static_cast<std::time_t>(whole);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  return fmt::format("{}.{:03}Z", text, millis);
}

// Starts from an explicit object, so an empty list gives {} and not null. Names keep their order
// of arrival; a repeated one overwrites the value at its first position.
std::string ParametersJson(const std::vector<AnalyticsParameter>& parameters) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const AnalyticsParameter& p : parameters) {
    if (const auto* number = std::get_if<int64_t>(&p.value))
      out[p.name] = *number;
    else
      out[p.name] = std::get<std::string>(p.value);
  }
  // Invalid UTF-8 in a text is replaced rather than failing the whole batch.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The table name is pasted into the SQL text, so pass only fixed names. A table that does not
// exist yields no rows, hence an empty list with rc at SQLITE_OK.
std::vector<std::string> ColumnsOf(sqlite3* db, const char* table, int& rc) {
  std::vector<std::string> out;
  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v2(db, fmt::format("SELECT name FROM pragma_table_info('{}')", table).c_str(), -1,
                          &statement, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
      out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return out;
}

}  // namespace

AnalyticsEventStore::AnalyticsEventStore(std::filesystem::path directory, Options options)
    : _file(directory / kFileName), _options(options) {
  _writer = std::thread([this, directory = std::move(directory)] {
    Open(directory);
    WriterLoop();
  });
}

// Runs once, before WriterLoop, and takes the lock only to publish the outcome. A damaged file
// gets one second attempt on a new file; if that ends in anything but Ok, the store stays
// Unavailable for good.
void AnalyticsEventStore::Open(const std::filesystem::path& directory) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  std::string finding;
  Opened opened = ec ? Opened::Unavailable : TryOpen(finding);
  if (ec) finding = fmt::format("the folder {} cannot be created ({})", directory.string(), ec.message());
  std::filesystem::path movedAside;
  if (opened == Opened::Damaged) {
    engine::MoveAsideResult moved = engine::MoveAsideDamaged(_file);
    if (moved.ok) {
      movedAside = moved.movedTo;
      engine::Log::ErrorF("The analytics file {} is unusable: {}. Moved it to {} and started a new one",
                          _file.string(), finding, moved.movedTo.string());
      opened = TryOpen(finding);
    } else {
      finding = fmt::format("{}, and moving it aside failed ({}); nothing was deleted", finding, moved.error);
      opened = Opened::Unavailable;
    }
  }
  if (opened != Opened::Ok)
    engine::Log::ErrorF(
        "The analytics file {} cannot be used: {}. Analytics events of this session are not saved",
        _file.string(), finding);
  {
    std::lock_guard lock(_mutex);
    _movedAside = std::move(movedAside);
    _state = opened == Opened::Ok ? FileState::Open : FileState::Unavailable;
    if (_state == FileState::Unavailable) {
      _dropped += _pending.size();  // appended while it was being opened
      _pending.clear();
    }
  }
  _opened.notify_all();
  _settled.notify_all();
}

void AnalyticsEventStore::WaitUntilOpened() const {
  std::unique_lock lock(_mutex);
  _opened.wait(lock, [&] { return _state != FileState::Opening; });
}

bool AnalyticsEventStore::IsOpen() const {
  WaitUntilOpened();
  std::lock_guard lock(_mutex);
  return _state == FileState::Open;
}

int64_t AnalyticsEventStore::Session() const {
  WaitUntilOpened();
  std::lock_guard lock(_mutex);
  return _session;
}

const std::filesystem::path& AnalyticsEventStore::MovedAsidePath() const {
  WaitUntilOpened();  // written before the state, never after
  return _movedAside;
}

// The join must come before the rest: it ends the writer's use of _db, so events appended after
// its last batch can be written here and the handle closed. A file still being opened is waited
// for too.
AnalyticsEventStore::~AnalyticsEventStore() {
  StopWriter();
  _writer.join();
  {
    std::lock_guard lock(_mutex);
    WriteLeftovers();
  }
  Close();
}

void AnalyticsEventStore::StopWriter() {
  {
    std::lock_guard lock(_mutex);
    if (_stopping) return;
    _stopping = true;
  }
  _wake.notify_all();
}

// Makes a single attempt: a failure counts the events as dropped and empties the queue. The lock
// stays held during the disk write, so an Append on another thread waits meanwhile.
bool AnalyticsEventStore::WriteLeftovers() {
  if (_pending.empty()) return true;
  if (!_db) {
    _dropped += _pending.size();
    _pending.clear();
    return false;
  }
  std::string error;
  if (Write(_pending, error)) {
    _written += _pending.size();
    _pending.clear();
    return true;
  }
  engine::Log::ErrorF("{} analytics events could not be written to {} and are lost: {}", _pending.size(),
                      _file.string(), error);
  _dropped += _pending.size();
  _pending.clear();
  return false;
}

// May be called repeatedly or with nothing open: SQLite accepts null in both calls, and the
// pointers are nulled afterwards. Statements go first because close_v2 keeps a connection alive
// until they are finalized.
void AnalyticsEventStore::Close() {
  for (sqlite3_stmt** statement : {&_insert, &_begin, &_commit, &_rollback}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(_db);
  _db = nullptr;
}

// The result decides what becomes of the file: Damaged lets Open move it aside, Unavailable leaves
// it in place. The integrity and schema checks come before the WAL switch and the table creation,
// so a file with a foreign schema is rejected before those steps change it.
AnalyticsEventStore::Opened AnalyticsEventStore::TryOpen(std::string& finding) {
  Close();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(_file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The low byte of an extended code is its primary code: 267 & 0xff is 11, SQLITE_CORRUPT. The
  // message is read before the close because it belongs to the handle, which can exist even after
  // a failed open.
  auto fail = [&](std::string_view doing) {
    const int primary = rc & 0xff;
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    if (primary == SQLITE_NOTADB) {
      finding = "it is not a database";
      return Opened::Damaged;
    }
    if (primary == SQLITE_CORRUPT) {
      finding = fmt::format("it is corrupt ({})", message);
      return Opened::Damaged;
    }
    finding = fmt::format("{} failed: {}", doing, message);
    return Opened::Unavailable;
  };
  if (rc != SQLITE_OK) return fail("opening it");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, static_cast<int>(_options.busyTimeout.count()));

  sqlite3_stmt* check = nullptr;
  if ((rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK)
    return fail("checking it");
  std::string problems;
  // quick_check answers with the single row "ok" or with a row per problem. The limit is tested
  // before a line is added, so 190 characters still take an 80-character line and end at 272.
  while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
    std::string line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    if (line != "ok" && problems.size() < 200) problems += (problems.empty() ? "" : "; ") + line;
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_DONE) return fail("checking it");
  if (!problems.empty()) {
    sqlite3_close_v2(db);
    finding = "it failed the integrity check: " + problems;
    return Opened::Damaged;
  }

  std::vector<engine::SqliteTable> listed;
  if (engine::ListSqliteTables(db, listed, false) != SQLITE_OK) return fail("reading its schema");
  const int tables = static_cast<int>(listed.size());
  const bool asCreated =
      engine::SqliteTablesAsCreated(listed, {{"sessions", kCreateSessions}, {"events", kCreateEvents}});
  std::vector<std::string> sessions, events;
  if (asCreated) {
    sessions = kSessionColumns;
    events = kEventColumns;
  } else if (tables > 0) {
    sessions = ColumnsOf(db, "sessions", rc);
    if (rc != SQLITE_OK) return fail("reading its schema");
    events = ColumnsOf(db, "events", rc);
    if (rc != SQLITE_OK) return fail("reading its schema");
  }
  int version = 0;
  sqlite3_stmt* userVersion = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &userVersion, nullptr);
  if (rc == SQLITE_OK && (rc = sqlite3_step(userVersion)) == SQLITE_ROW)
    version = sqlite3_column_int(userVersion, 0);
  sqlite3_finalize(userVersion);
  if (rc != SQLITE_ROW) return fail("reading its schema");

  const bool fresh = tables == 0;
  // Ours: sessions and events (AUTOINCREMENT's sqlite_sequence is not counted) at our version.
  if (!fresh &&
      (sessions != kSessionColumns || events != kEventColumns || tables != 2 || version != kSchemaVersion)) {
    sqlite3_close_v2(db);
    finding = fmt::format("it has an unexpected schema ({} tables, version {})", tables, version);
    return Opened::Damaged;
  }
  if ((rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail("switching it to WAL mode");
  if ((rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail("setting its synchronous mode");
  // Events must survive the game, not a power cut: the write-ahead log is not folded in and removed
  // at close but kept for the next session, which appends to it. Each session thus syncs nothing at
  // its start (a new log syncs its header and the folder) nor at its end (the fold syncs the log and
  // the file). But every open reads the whole log again (SQLite rebuilds its index from it, and
  // forgets with that index what an earlier fold copied), so once the log is kFoldLogAtBytes long
  // it is folded in and emptied here, on this thread: a start reads a short log, and a fold (a few
  // syncs) comes every few dozen sessions.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  {
    std::filesystem::path log = _file;
    log += "-wal";
    std::error_code ec;
    // A missing log sets ec and skips the fold; 262144 bytes are enough for it, 262143 are not.
    // The result is ignored because a fold that cannot run leaves the events in the log, and the
    // next open tests the size again.
    if (const auto bytes = std::filesystem::file_size(log, ec); !ec && bytes >= kFoldLogAtBytes)
      (void)sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }
  // One transaction covers both tables and the version. Otherwise a crash midway could leave a
  // single table, which the next open would reject as an unexpected schema.
  if (fresh && (rc = sqlite3_exec(db,
                                  fmt::format("BEGIN IMMEDIATE;{};{};PRAGMA user_version = {};COMMIT;",
                                              kCreateSessions, kCreateEvents, kSchemaVersion)
                                      .c_str(),
                                  nullptr, nullptr, nullptr)) != SQLITE_OK) {
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return fail("creating its tables");
  }

  sqlite3_stmt* session = nullptr;
  rc = sqlite3_prepare_v2(db, "INSERT INTO sessions(started_at) VALUES(?1)", -1, &session, nullptr);
  if (rc == SQLITE_OK) {
    const std::string now =
        IsoUtc(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
    sqlite3_bind_text(session, 1, now.c_str(), static_cast<int>(now.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(session);
  }
  sqlite3_finalize(session);
  if (rc != SQLITE_DONE) return fail("starting a session in it");
  _session = sqlite3_last_insert_rowid(db);

  const struct {
    sqlite3_stmt** target;
    const char* sql;
  } statements[] = {
      {&_insert,
       "INSERT INTO events(session, sequence, wall_time, game_time, name, params) VALUES(?1, ?2, ?3, ?4, ?5, "
       "?6)"},
      {&_begin, "BEGIN IMMEDIATE"},
      {&_commit, "COMMIT"},
      {&_rollback, "ROLLBACK"},
  };
  // Set before the statements are prepared, so that on a failure midway Close frees the connection
  // together with the statements already made.
  _db = db;
  for (const auto& statement : statements) {
    if ((rc = sqlite3_prepare_v3(db, statement.sql, -1, SQLITE_PREPARE_PERSISTENT, statement.target,
                                 nullptr)) != SQLITE_OK) {
      finding = fmt::format("preparing its statements failed: {}", sqlite3_errmsg(db));
      Close();
      return Opened::Unavailable;
    }
  }
  return Opened::Ok;
}

void AnalyticsEventStore::Append(AnalyticsEvent event) {
  bool wake = false;
  {
    std::lock_guard lock(_mutex);
    ++_appended;
    if (_state == FileState::Unavailable) {
      ++_dropped;
      return;  // said once, when the file could not be opened
    }
    _pending.push_back(std::move(event));
    // Equality notifies once as the queue reaches the size: with 256, the 256th event wakes the
    // writer and the 257th does not. A notification sent while the writer is busy does no harm by
    // being missed, since its wait tests the queue before sleeping.
    wake = _pending.size() == _options.wakeBatch;
  }
  if (wake) _wake.notify_one();
}

// Events are settled in their order of arrival, so once written plus dropped reaches the target,
// none appended earlier is still waiting. The answer is also false when an event appended by
// another thread after this call was dropped during the wait.
bool AnalyticsEventStore::Flush() {
  std::unique_lock lock(_mutex);
  const uint64_t target = _appended;
  const uint64_t droppedBefore = _dropped;
  // Only an attempt begun after this call holds every event appended before it.
  const uint64_t attemptsBefore = _attempts;
  // Nothing to write: no need to wait for the file's open (a quit of a session that logged nothing
  // goes on while the writer opens it; the destructor joins the writer).
  if (_written == target) return true;
  _opened.wait(lock, [&] { return _state != FileState::Opening; });
  if (_state == FileState::Unavailable) return _written >= target && _dropped == droppedBefore;
  if (!_writerEnded) {
    _flushRequested = true;
    _wake.notify_one();
    // If attempt 7 is running when Flush is called, its failure does not end the wait, since 7 > 7
    // is false. Attempt 8 takes the queue later and ends it either way.
    _settled.wait(lock, [&] {
      return _written + _dropped >= target || _lastFailedAttempt > attemptsBefore || _writerEnded;
    });
  }
  // Tested again because the writer may have ended during the wait. From then on it no longer
  // touches _db, and the lock held here keeps other callers out.
  if (_writerEnded) WriteLeftovers();
  return _written + _dropped >= target && _dropped == droppedBefore;
}

uint64_t AnalyticsEventStore::WrittenCount() const {
  std::lock_guard lock(_mutex);
  return _written;
}

// The batch goes in whole or not at all, so a failed one can be offered again without doubling
// rows. The writer calls this without the lock, WriteLeftovers with it, but only after the writer
// has ended.
bool AnalyticsEventStore::Write(const std::vector<AnalyticsEvent>& batch, std::string& error) {
  auto step = [](sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
  };
  // The error text is taken before the rollback, whose own step would replace it. SQLite rolls
  // back by itself on some errors; autocommit is then on again and a ROLLBACK would fail.
  auto failed = [&](std::string_view doing) {
    error = fmt::format("{} failed: {}", doing, sqlite3_errmsg(_db));
    if (!sqlite3_get_autocommit(_db)) step(_rollback);
    return false;
  };
  if (!step(_begin)) return failed("starting a transaction");
  for (const AnalyticsEvent& event : batch) {
    // Bound as SQLITE_STATIC, so SQLite keeps only pointers: both strings and the event must
    // outlive the step.
    const std::string wall = IsoUtc(event.wallTime);
    const std::string params = ParametersJson(event.parameters);
    int rc = sqlite3_bind_int64(_insert, 1, _session);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(_insert, 2, event.sequence);
    if (rc == SQLITE_OK)
      rc = sqlite3_bind_text(_insert, 3, wall.c_str(), static_cast<int>(wall.size()), SQLITE_STATIC);
    // SQLite turns NaN into NULL, which the NOT NULL column refuses, and one such event would fail
    // its whole batch at each retry. Non-finite times are therefore stored as 0.
    if (rc == SQLITE_OK)
      rc = sqlite3_bind_double(_insert, 4, std::isfinite(event.gameTime) ? event.gameTime : 0.0);
    if (rc == SQLITE_OK)
      rc = sqlite3_bind_text64(_insert, 5, event.name.data(), event.name.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK)
      rc = sqlite3_bind_text64(_insert, 6, params.data(), params.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK || !step(_insert)) {
      sqlite3_clear_bindings(_insert);
      return failed("inserting an event");
    }
  }
  // The strings of the last event are gone by now, so the bindings still pointing at them are
  // cleared.
  sqlite3_clear_bindings(_insert);
  if (!step(_commit)) return failed("committing");
  return true;
}

void AnalyticsEventStore::WriterLoop() {
  std::vector<AnalyticsEvent> batch;
  std::string lastError;
  bool backingOff = false;  // after a failure, wait a whole interval before trying again
  std::unique_lock lock(_mutex);
  while (true) {
    // A failed batch returns to the queue and may already reach wakeBatch. Without backingOff this
    // wait would then return at once and the loop would spin while the disk is full; a Flush or a
    // stop still cuts the wait short.
    _wake.wait_for(lock, _options.interval, [&] {
      return _stopping || _flushRequested || (!backingOff && _pending.size() >= _options.wakeBatch);
    });
    // Both flags are read in the same lock hold that takes the batch. A stop or Flush arriving
    // during the write is thus seen by the next pass, which takes what is waiting then.
    const bool stopping = _stopping;
    _flushRequested = false;
    if (_pending.empty() || !_db) {
      if (stopping) break;
      _settled.notify_all();
      continue;
    }
    // After a failed pass, batch holds moved-from events that must not be swapped into the queue.
    batch.clear();
    batch.swap(_pending);
    const uint64_t attempt = ++_attempts;
    lock.unlock();
    std::string error;
    const bool ok = Write(batch, error);
    std::string report;
    lock.lock();
    if (ok) {
      _written += batch.size();
      backingOff = false;
      if (!lastError.empty())
        report = fmt::format("Writing analytics events to {} works again", _file.string());
      lastError.clear();
    } else {
      _lastFailedAttempt = attempt;
      backingOff = true;
      if (error != lastError)
        report = fmt::format("Writing {} analytics events to {} failed: {}; they are kept to try again",
                             batch.size(), _file.string(), error);
      lastError = error;
      if (stopping) {
        const size_t lost = batch.size() + _pending.size();
        _dropped += lost;
        _pending.clear();
        report = fmt::format("{} analytics events could not be written to {} and are lost: {}", lost,
                             _file.string(), error);
      } else {
        // The failed batch goes before the newer events, so erasing from the front drops the
        // oldest. With the default limit, 99800 failed and 500 new events make 100300, and the
        // first 300 go.
        batch.insert(batch.end(), std::make_move_iterator(_pending.begin()),
                     std::make_move_iterator(_pending.end()));
        _pending.swap(batch);
        if (_pending.size() > _options.maxPending) {
          const size_t excess = _pending.size() - _options.maxPending;
          _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(excess));
          _dropped += excess;
          if (report.empty())
            report = fmt::format("Writing analytics events to {} still fails", _file.string());
          report += fmt::format("; {} waiting events were dropped, the oldest first, to keep at most {}",
                                excess, _options.maxPending);
        }
      }
    }
    // Said before Flush can see the outcome, so a caller that returns from Flush finds it in the log.
    if (!report.empty()) {
      if (ok)
        engine::Log::Info(report);
      else
        engine::Log::Error(report);
    }
    // After a successful write the loop goes round again if events arrived meanwhile; after a
    // failed one the queue has already been emptied as lost.
    if (stopping && (_pending.empty() || !ok)) break;
    _settled.notify_all();
  }
  _writerEnded = true;  // the lock is held: a Flush waiting sees it with the last counts
  _settled.notify_all();
}

}  // namespace sdk
