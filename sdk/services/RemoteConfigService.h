#pragma once
// The game's remote configuration (IRemoteConfig, RemoteConfig.h) over a real source: a JSON file or
// an HTTP address (RemoteConfigSource.h), fetched on the service's own worker thread.
//
// A fetch within the cache duration of the last successful fetch from the same source uses those
// values without asking the source again. The activated values, the values fetched and not yet
// activated, and the time and source of the last successful fetch are kept in
// <data folder>/remote_config.json, so the next launch starts from them (and honours the cache).
// A failed fetch (no source, unreachable, too slow, not 200, malformed) keeps every value, reports
// Failed, and logs one error naming the source. A damaged state file is moved aside, never deleted.
//
// Operations run in the order they were asked for, each continuation on the worker thread right
// after its operation. The worker starts with the first operation: a run that never asks for one
// (a short headless run) spends no thread on it. At destruction the operation under way finishes
// (an HTTP fetch is cut short) and the ones still waiting are dropped with their continuations.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "sdk/services/RemoteConfig.h"
#include "sdk/services/RemoteConfigSource.h"

namespace sdk {

class RemoteConfigService final : public IRemoteConfig {
 public:
  static constexpr std::string_view kStateFileName = "remote_config.json";

  struct Options {
    std::string source;                 // empty: none (every fetch fails)
    std::filesystem::path dataDir;      // where the state file lives; empty: nothing is kept
    bool readOnly = false;              // the state file is read but never written
    double timeout = 5.0;               // seconds, see RemoteConfigFetcher
    std::function<double()> wallClock;  // seconds since the epoch; empty: the system clock
  };

  explicit RemoteConfigService(Options options);
  ~RemoteConfigService() override;
  RemoteConfigService(const RemoteConfigService&) = delete;
  RemoteConfigService& operator=(const RemoteConfigService&) = delete;

  void SetDefaultsAsync(std::vector<std::pair<std::string, RemoteDefault>> defaults,
                        Continuation continuation) override;
  void FetchAsync(uint32_t cacheSeconds, Continuation continuation) override;
  void ActivateAsync(Continuation continuation) override;
  [[nodiscard]] FetchStatus LastFetchStatus() const override;
  [[nodiscard]] ConfigValue GetValue(std::string_view key) const override;
  [[nodiscard]] ConfigValue GetDefaultValue(std::string_view key) const override;

  // Blocks until every operation asked for so far has run with its continuation.
  void WaitIdle();
  [[nodiscard]] const std::string& Source() const { return _options.source; }
  [[nodiscard]] std::filesystem::path StateFile() const;

 private:
  using Values = std::map<std::string, std::string, std::less<>>;

  void Enqueue(std::function<void()> operation);
  void WorkerLoop();
  void RunFetch(uint32_t cacheSeconds, const Continuation& continuation);
  static void Continue(const Continuation& continuation, TaskStatus status);
  [[nodiscard]] double Now() const;
  void LoadState();
  void SaveState();  // worker thread

  Options _options;
  RemoteConfigFetcher _fetcher;

  mutable std::mutex _stateMutex;
  Values _defaults;
  Values _active;
  Values _fetched;
  bool _fetchedPending = false;  // fetched values newer than the active ones
  double _lastFetchTime = -1;    // of the last successful fetch from the source; -1: none
  std::string _fetchedSource;
  FetchStatus _lastFetchStatus = FetchStatus::Pending;
  std::string _lastSaveError;  // worker thread: each save failure is logged once

  std::mutex _jobsMutex;
  std::condition_variable _jobsChanged;
  std::deque<std::function<void()>> _jobs;
  bool _busy = false;
  std::atomic<size_t> _unfinished{0};  // enqueued and not yet run to the end; read without the lock
  bool _stopping = false;
  std::thread _worker;  // started by the first Enqueue, under _jobsMutex
};

}  // namespace sdk
