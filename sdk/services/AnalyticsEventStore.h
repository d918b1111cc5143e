#pragma once
// Analytics events kept for real: <data folder>/analytics.sqlite, a file of its own (deleting the
// saved game keeps the telemetry). One row per event: session, sequence, wall time (UTC, ISO 8601),
// game time, name, and the parameters as a JSON object; every value bound as an SQL parameter; WAL,
// the log kept from one session to the next (not folded in at every close, but at an open once it
// is 256 KiB long: each open reads the whole log, so it is kept short).
//
// The file is opened on the writer thread, so making the store costs its maker nothing on disk;
// events appended meanwhile wait for it.
//
// Append costs the caller a lock and a move: a writer thread owned by the store commits the events
// in batches, one transaction each, when enough have gathered, every `interval`, on Flush and at
// destruction. A write that fails (a full disk) keeps its events to try again and is logged once;
// beyond `maxPending` waiting events the oldest are dropped, and that is logged too. A file that is
// not a database, fails its check or has another schema is moved aside (never deleted) and a new
// one started; a file that cannot be opened at all drops every event of the session, said once.
// Append and Flush are safe on any thread.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sdk/services/Analytics.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sdk {

struct AnalyticsEvent {
  int64_t sequence = 0;  // per session, from 1
  double wallTime = 0;   // seconds since the epoch
  double gameTime = 0;   // seconds of the game's clock
  std::string name;
  std::vector<AnalyticsParameter> parameters;  // a repeated name keeps its last value
};

class AnalyticsEventStore {
 public:
  static constexpr std::string_view kFileName = "analytics.sqlite";

  struct Options {
    size_t wakeBatch = 256;                       // wake the writer once this many wait
    std::chrono::milliseconds interval{250};      // and at least this often
    size_t maxPending = 100000;                   // events held while writes fail
    std::chrono::milliseconds busyTimeout{2000};  // waiting for another program's lock on the file
  };

  explicit AnalyticsEventStore(std::filesystem::path directory)
      : AnalyticsEventStore(std::move(directory), Options{}) {}
  AnalyticsEventStore(std::filesystem::path directory, Options options);
  // Writes what is waiting, then stops the writer; events it could not write are logged as lost.
  ~AnalyticsEventStore();
  AnalyticsEventStore(const AnalyticsEventStore&) = delete;
  AnalyticsEventStore& operator=(const AnalyticsEventStore&) = delete;

  void Append(AnalyticsEvent event);
  // Blocks until every event appended before the call is written, or a write has failed; true when
  // all of them are in the file (at once when there are none). Once the writer has ended
  // (StopWriter), the caller writes them.
  bool Flush();
  // Tells the writer to write what is waiting and end, without waiting for it (the destructor joins
  // it): a quit asks every writer to stop before it waits for any. Events appended afterwards are
  // written by Flush or the destructor, on their caller's thread (a commit, no sync).
  void StopWriter();

  // These three wait until the writer has opened the file (or given up on it).
  [[nodiscard]] bool IsOpen() const;
  [[nodiscard]] int64_t Session() const;
  [[nodiscard]] const std::filesystem::path& MovedAsidePath() const;
  [[nodiscard]] const std::filesystem::path& FilePath() const { return _file; }
  [[nodiscard]] uint64_t WrittenCount() const;

 private:
  enum class Opened { Ok, Damaged, Unavailable };
  // The writer thread, first: opens the file (moving a damaged one aside) and says how it went.
  void Open(const std::filesystem::path& directory);
  Opened TryOpen(std::string& finding);
  void WaitUntilOpened() const;
  void Close();
  void WriterLoop();
  bool Write(const std::vector<AnalyticsEvent>& batch, std::string& error);  // writer thread
  // Once the writer has ended: writes what waits on the calling thread (the lock held).
  bool WriteLeftovers();

  std::filesystem::path _file;
  Options _options;
  std::filesystem::path _movedAside;
  int64_t _session = 0;
  sqlite3* _db = nullptr;  // the writer thread's alone
  sqlite3_stmt* _insert = nullptr;
  sqlite3_stmt* _begin = nullptr;
  sqlite3_stmt* _commit = nullptr;
  sqlite3_stmt* _rollback = nullptr;

  mutable std::mutex _mutex;
  std::condition_variable _wake;     // the writer waits on it
  std::condition_variable _settled;  // Flush waits on it
  std::vector<AnalyticsEvent> _pending;
  uint64_t _appended = 0;           // every event ever appended
  uint64_t _written = 0;            // in the file
  uint64_t _dropped = 0;            // given up on
  uint64_t _attempts = 0;           // write attempts begun
  uint64_t _lastFailedAttempt = 0;  // the number of the last one that failed
  // Until the writer has opened the file, events wait for it; if it cannot, they are dropped.
  enum class FileState { Opening, Open, Unavailable } _state = FileState::Opening;
  mutable std::condition_variable _opened;
  bool _flushRequested = false;
  bool _stopping = false;
  bool _writerEnded = false;  // the file and statements are then whoever holds the lock's
  std::thread _writer;
};

}  // namespace sdk
