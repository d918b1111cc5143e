// What a write costs: the store's in-memory write, the store's write plus its share of the
// end-of-frame commit (100 writes a frame, committed to SQLite in one transaction, either as one
// journal row or as one upsert per key), and, for comparison, one SQLite autocommit upsert per
// write (WAL, synchronous=NORMAL) on a real file. Compare the per_write counters; the disk
// benchmarks count wall time, as a frame does. And what the main thread pays at the end of a frame
// when a writer thread commits: the hand-over alone, at 1 to 1000 changed keys.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStoreBackend.h"
#include "engine/store/SqliteStoreBackend.h"
#include "tests/support/TempDir.h"

namespace {

constexpr size_t kWritesPerFrame = 100;

using testsupport::TempDir;

std::vector<std::string> FrameKeys() {
  std::vector<std::string> keys;
  for (size_t i = 0; i < kWritesPerFrame; ++i)
    keys.push_back("Vantro.Keldra.Common__counter_" + std::to_string(i));
  return keys;
}

void ReportPerWrite(benchmark::State& state, int64_t writes) {
  state.SetItemsProcessed(writes);
  state.counters["per_write"] = benchmark::Counter(static_cast<double>(writes),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StoreSetIntInMemory(benchmark::State& state) {
  engine::KeyValueStore store(std::make_unique<engine::MemoryStoreBackend>());
  const std::vector<std::string> keys = FrameKeys();
  int value = 0;
  size_t next = 0;
  for (auto _ : state) {
    store.SetInt(keys[next], ++value);
    if (++next == keys.size()) next = 0;
  }
  ReportPerWrite(state, state.iterations());
}
BENCHMARK(BM_StoreSetIntInMemory);

// 100 writes a frame spread over range(0) distinct keys, then the frame's commit, as a journal row
// (range(1) = 1) or as upserts. 100 distinct keys is the worst case; a frame of a running game
// mostly rewrites a few keys (coins, timers).
void BM_StoreSetIntWithFrameCommit(benchmark::State& state) {
  TempDir dir;
  engine::SqliteStoreOptions options;
  options.journal = state.range(1) != 0;
  engine::KeyValueStore store(std::make_unique<engine::SqliteStoreBackend>(dir.Path(), options));
  const std::vector<std::string> keys = FrameKeys();
  const auto distinct = static_cast<size_t>(state.range(0));
  int value = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < kWritesPerFrame; ++i) store.SetInt(keys[i % distinct], ++value);
    store.CommitDirty();
  }
  if (store.HasPendingChanges()) state.SkipWithError("a commit failed");
  ReportPerWrite(state, state.iterations() * static_cast<int64_t>(kWritesPerFrame));
}
BENCHMARK(BM_StoreSetIntWithFrameCommit)
    ->ArgNames({"distinct_keys", "journal"})
    ->ArgsProduct({{100, 10, 1}, {1, 0}})
    ->UseRealTime();

// The main thread's end of a frame with range(0) changed keys when a writer thread commits: the
// hand-over only. Each frame starts with the writer idle (the wait is not timed), as it is at 60
// frames a second, so every hand-over wakes it.
void BM_StoreHandOverToWriter(benchmark::State& state) {
  TempDir dir;
  engine::KeyValueStore store(std::make_unique<engine::SqliteStoreBackend>(dir.Path()),
                              engine::KeyValueStoreOptions{engine::StoreCommits::WriterThread, {}});
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<std::string> keys;
  for (size_t i = 0; i < count; ++i) keys.push_back("Vantro.Keldra.Common__counter_" + std::to_string(i));
  int value = 0;
  for (auto _ : state) {
    store.WaitForWriter();
    for (const std::string& key : keys) store.SetInt(key, ++value);
    const auto start = std::chrono::steady_clock::now();
    store.CommitDirty();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (!store.Save()) state.SkipWithError("a commit failed");
}
// A fixed count: each frame waits for the writer to find its batch (up to a poll period).
BENCHMARK(BM_StoreHandOverToWriter)
    ->ArgName("keys")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(3000);

// What the main thread pays per write with a writer thread: 100 writes a frame over range(0)
// distinct keys and the frame's hand-over, the writer idle at the start of each frame (its commit
// is not timed). Beside BM_StoreSetIntWithFrameCommit, which pays the commit on the caller's thread.
void BM_StoreSetIntWithWriterThread(benchmark::State& state) {
  TempDir dir;
  engine::KeyValueStore store(std::make_unique<engine::SqliteStoreBackend>(dir.Path()),
                              engine::KeyValueStoreOptions{engine::StoreCommits::WriterThread, {}});
  const std::vector<std::string> keys = FrameKeys();
  const auto distinct = static_cast<size_t>(state.range(0));
  int value = 0;
  for (auto _ : state) {
    store.WaitForWriter();
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < kWritesPerFrame; ++i) store.SetInt(keys[i % distinct], ++value);
    store.CommitDirty();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (!store.Save()) state.SkipWithError("a commit failed");
  ReportPerWrite(state, state.iterations() * static_cast<int64_t>(kWritesPerFrame));
}
BENCHMARK(BM_StoreSetIntWithWriterThread)
    ->ArgName("distinct_keys")
    ->Arg(100)
    ->Arg(10)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3000);

void BM_SqliteAutocommitUpsert(benchmark::State& state) {
  TempDir dir;
  sqlite3* db = nullptr;
  if (sqlite3_open((dir.Path() / "direct.sqlite3").c_str(), &db) != SQLITE_OK) {
    state.SkipWithError("cannot open the database");
    sqlite3_close(db);
    return;
  }
  sqlite3_exec(db,
               "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
               "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER,"
               " real_value REAL, text_value TEXT) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO entries(key, kind, int_value) VALUES(?1, 1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET kind = 1, int_value = excluded.int_value",
                     -1, &upsert, nullptr);
  const std::vector<std::string> keys = FrameKeys();
  int value = 0;
  size_t next = 0;
  bool failed = false;
  for (auto _ : state) {
    const std::string& key = keys[next];
    sqlite3_bind_text(upsert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, ++value);
    failed |= sqlite3_step(upsert) != SQLITE_DONE;
    sqlite3_reset(upsert);
    if (++next == keys.size()) next = 0;
  }
  if (failed) state.SkipWithError("an upsert failed");
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  ReportPerWrite(state, state.iterations());
}
BENCHMARK(BM_SqliteAutocommitUpsert)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
