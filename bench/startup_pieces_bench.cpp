// What a start does between main and the end of its first frame and its quit, in-process (no
// process start or exit, no library loading), and its pieces beside their anchors:
// - the whole headless run of one frame on an existing save, as `digest_headless --headless
//   --frames 1` runs it;
// - the store's open of an existing save beside SQLite's own open and read of the same file;
// - the analytics file's open and close, with a log of earlier sessions kept beside it, beside
//   SQLite's own open, one insert and close of the same file;
// - reading the data files a start reads (JSON) through the engine's reader beside
//   nlohmann::json::parse of the same texts.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "engine/data/JsonFile.h"
#include "engine/data/QuickJson.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStoreBackend.h"
#include "sdk/services/AnalyticsEventStore.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::TempDir;

// Stderr goes to /dev/null while alive: the run's summary line would fill the benchmark's output.
struct QuietStderr {
  int saved = dup(STDERR_FILENO);
  QuietStderr() {
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    ::close(null);
  }
  ~QuietStderr() {
    dup2(saved, STDERR_FILENO);
    ::close(saved);
  }
};

int RunHeadless(const std::filesystem::path& dataDir) {
  std::string error;
  auto options =
      digest::app::ParseOptions({"--headless", "--frames", "1", "--data-dir", dataDir.string()}, error);
  return options ? digest::app::Run(*options) : -1;
}

// The folder is reused, so every run after the first opens an existing save and analytics file.
void BM_RunOneFrameInProcess(benchmark::State& state) {
  TempDir dir;
  QuietStderr quiet;
  if (RunHeadless(dir.Path()) != 0) state.SkipWithError("the run failed");
  for (auto _ : state)
    if (RunHeadless(dir.Path()) != 0) {
      state.SkipWithError("the run failed");
      break;
    }
}
BENCHMARK(BM_RunOneFrameInProcess)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A save as the game leaves it after a short session: a few dozen keys, folded at close.
void MakeSave(const std::filesystem::path& dir) {
  engine::KeyValueStore store(std::make_unique<engine::SqliteStoreBackend>(dir));
  for (int i = 0; i < 40; ++i) store.SetInt("Vantro.Game.key_" + std::to_string(i), i);
  store.SetString("Vantro.Game.name", "Level3");
  store.SetFloat("Vantro.Game.speed", 1.5f);
  store.Save();
}

void BM_StoreOpenExistingSave(benchmark::State& state) {
  TempDir dir;
  MakeSave(dir.Path());
  for (auto _ : state) {
    engine::SqliteStoreBackend backend(dir.Path());
    engine::StoreContents rows = backend.LoadAll();
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_StoreOpenExistingSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The anchor: SQLite opens the same file, reads every row of the key table, closes.
void BM_SqliteOpenAndReadTheSameSave(benchmark::State& state) {
  TempDir dir;
  MakeSave(dir.Path());
  const std::string file = (dir.Path() / engine::SqliteStoreBackend::kFileName).string();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, kind, int_value, real_value, text_value FROM entries", -1, &select,
                       nullptr);
    int rows = 0;
    while (sqlite3_step(select) == SQLITE_ROW) ++rows;
    sqlite3_finalize(select);
    sqlite3_close_v2(db);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_SqliteOpenAndReadTheSameSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One session as a start leaves it: a few events, then the close.
void AnalyticsSession(const std::filesystem::path& dir) {
  sdk::AnalyticsEventStore store(dir);
  store.Append({1, 1.8e9, 0.0, "level_start", {{"level", 1}, {"level_name", "Level1"}}});
}

// range(0): sessions already in the file (and in whatever log it keeps) before the timed ones.
void BM_AnalyticsOpenAndClose(benchmark::State& state) {
  TempDir dir;
  for (int64_t i = 0; i < state.range(0); ++i) AnalyticsSession(dir.Path());
  for (auto _ : state) AnalyticsSession(dir.Path());
}
BENCHMARK(BM_AnalyticsOpenAndClose)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The anchor: SQLite opens the same file (WAL, synchronous=NORMAL), inserts one row and closes as
// it does by default, folding the log into the file at the close (with its syncs): no log is kept,
// so no open reads one.
void BM_SqliteOpenInsertAndClose(benchmark::State& state) {
  TempDir dir;
  AnalyticsSession(dir.Path());
  const std::string file = (dir.Path() / sdk::AnalyticsEventStore::kFileName).string();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db,
                 "PRAGMA synchronous = NORMAL;"
                 "INSERT INTO sessions(started_at) VALUES('2026-12-24T00:00:00.000Z')",
                 nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
  }
}
BENCHMARK(BM_SqliteOpenInsertAndClose)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The data files a headless start reads, as the run above reads them.
std::vector<std::filesystem::path> StartupDataFiles() {
  const std::filesystem::path assets = DIGEST_DEFAULT_ASSETS_DIR;
  std::vector<std::filesystem::path> files;
  for (const char* name : {"Scenes/SceneList.json", "Scenes/Splash.json"}) files.push_back(assets / name);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / "Resources"))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  return files;
}

void BM_ReadStartupDataFiles(benchmark::State& state) {
  const std::vector<std::filesystem::path> files = StartupDataFiles();
  size_t bytes = 0;
  for (auto _ : state)
    for (const std::filesystem::path& file : files) {
      engine::Json json = engine::ReadJsonFile(file, file.filename().string());
      benchmark::DoNotOptimize(json);
    }
  for (const std::filesystem::path& file : files) bytes += std::filesystem::file_size(file);
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ReadStartupDataFiles)->Unit(benchmark::kMicrosecond);

// The start's data files' texts, in memory; `bytes` their total size.
std::vector<std::string> StartupDataTexts(size_t& bytes) {
  std::vector<std::string> texts;
  bytes = 0;
  for (const std::filesystem::path& file : StartupDataFiles()) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    texts.push_back(text.str());
    bytes += texts.back().size();
  }
  return texts;
}

// The anchor: the same texts, already in memory, through nlohmann::json::parse.
void BM_ParseTheSameTexts(benchmark::State& state) {
  size_t bytes = 0;
  const std::vector<std::string> texts = StartupDataTexts(bytes);
  for (auto _ : state)
    for (const std::string& text : texts) {
      nlohmann::json json = nlohmann::json::parse(text);
      benchmark::DoNotOptimize(json);
    }
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_ParseTheSameTexts)->Unit(benchmark::kMicrosecond);

// The same texts, in memory, through the quick reader the data files are read with.
void BM_QuickReadTheSameTexts(benchmark::State& state) {
  size_t bytes = 0;
  const std::vector<std::string> texts = StartupDataTexts(bytes);
  for (auto _ : state)
    for (const std::string& text : texts) {
      std::optional<engine::Json> json = engine::QuickParseJson(text);
      if (!json) state.SkipWithError("a shipped text the quick reader leaves to the general parser");
      benchmark::DoNotOptimize(json);
    }
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_QuickReadTheSameTexts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
