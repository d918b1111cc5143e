/*
 * Turns each asynchronous request into a closure on a queue guarded by _jobsMutex, which one
 * worker thread runs in order. The maps and fetch status those closures change sit behind
 * _stateMutex, so the readers can look values up from another thread while a fetch is under way. A
 * fetch fills _fetched, an activation copies it to _active, and a read looks in _active before
 * _defaults. The constructor restores the fetched and active values from the state file, and
 * SaveState follows a successful fetch or an effective activation. The two mutexes are never held
 * together.
 */
#include "sdk/services/RemoteConfigService.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/store/DamagedFile.h"

namespace sdk {
namespace {

constexpr int kStateFormat = 1;

// Wall-clock time, because _lastFetchTime is saved and compared again in a later launch, where a
// steady clock may have restarted.
double SystemSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

nlohmann::json ToJson(const std::map<std::string, std::string, std::less<>>& values) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : values) out[key] = value;
  return out;
}

// A {key: text} object, or false.
bool FromJson(const nlohmann::json& j, std::map<std::string, std::string, std::less<>>& out) {
  if (!j.is_object()) return false;
  out.clear();
  for (const auto& [key, value] : j.items()) {
    // On false, out can hold the entries read before the bad one, so LoadState passes locals and
    // assigns the members only after its checks.
    if (!value.is_string()) return false;
    out[key] = value.get<std::string>();
  }
  return true;
}

}  // namespace

RemoteConfigService::RemoteConfigService(Options options)
    : _options(std::move(options)), _fetcher(_options.timeout) {
  LoadState();
}

// The order matters: the flag keeps the worker from taking another job, Cancel cuts short an HTTP
// request it may be blocked in, and the join keeps the members alive until the job under way has
// ended.
RemoteConfigService::~RemoteConfigService() {
  {
    std::lock_guard lock(_jobsMutex);
    _stopping = true;
    _jobs.clear();
  }
  _jobsChanged.notify_all();
  _fetcher.Cancel();
  if (_worker.joinable()) _worker.join();  // started under the lock taken above: seen here
}

double RemoteConfigService::Now() const {
  return _options.wallClock ? _options.wallClock() : SystemSeconds();
}

std::filesystem::path RemoteConfigService::StateFile() const {
  return _options.dataDir.empty() ? std::filesystem::path() : _options.dataDir / kStateFileName;
}

void RemoteConfigService::Enqueue(std::function<void()> operation) {
  {
    std::lock_guard lock(_jobsMutex);
    if (_stopping) return;
    _jobs.push_back(std::move(operation));
    // Counted before the lock is released: the worker needs the lock to take the job, so it cannot
    // subtract from the count before this adds to it.
    _unfinished.fetch_add(1, std::memory_order_relaxed);
    if (!_worker.joinable()) _worker = std::thread([this] { WorkerLoop(); });
  }
  _jobsChanged.notify_all();
}

void RemoteConfigService::WorkerLoop() {
  std::unique_lock lock(_jobsMutex);
  while (true) {
    _jobsChanged.wait(lock, [this] { return _stopping || !_jobs.empty(); });
    if (_stopping) break;
    std::function<void()> job = std::move(_jobs.front());
    _jobs.pop_front();
    _busy = true;
    // Run unlocked, so that a continuation can enqueue further operations; Enqueue takes this same
    // non-recursive mutex.
    lock.unlock();
    job();
    job = nullptr;  // its captures go before the service reports idle
    lock.lock();
    _busy = false;
    // The release pairs with the acquire in WaitIdle: a thread that reads 0 there also sees what
    // the finished jobs wrote.
    _unfinished.fetch_sub(1, std::memory_order_release);
    _jobsChanged.notify_all();
  }
  _busy = false;
  _jobsChanged.notify_all();
}

// A continuation must not call this: _busy stays true until that continuation returns, so the
// worker would wait for itself.
void RemoteConfigService::WaitIdle() {
  // Nothing asked for is unfinished: the usual case, without the lock.
  if (_unfinished.load(std::memory_order_acquire) == 0) return;
  std::unique_lock lock(_jobsMutex);
  _jobsChanged.wait(lock, [this] { return _stopping || (_jobs.empty() && !_busy); });
}

void RemoteConfigService::Continue(const Continuation& continuation, TaskStatus status) {
  if (!continuation) return;
  try {
    continuation(status);
  } catch (const std::exception& e) {
    engine::Log::ErrorF("RemoteConfigService: a continuation threw: {}", e.what());
  } catch (...) {
    engine::Log::Error("RemoteConfigService: a continuation threw something that is not an exception");
  }
}

void RemoteConfigService::SetDefaultsAsync(std::vector<std::pair<std::string, RemoteDefault>> defaults,
                                           Continuation continuation) {
  Enqueue([this, defaults = std::move(defaults), continuation = std::move(continuation)] {
    Values values;
    for (const auto& [key, value] : defaults) values[key] = RemoteDefaultText(value);
    {
      std::lock_guard lock(_stateMutex);
      _defaults = std::move(values);
    }
    Continue(continuation, TaskStatus::Completed);
  });
}

void RemoteConfigService::FetchAsync(uint32_t cacheSeconds, Continuation continuation) {
  Enqueue(
      [this, cacheSeconds, continuation = std::move(continuation)] { RunFetch(cacheSeconds, continuation); });
}

void RemoteConfigService::RunFetch(uint32_t cacheSeconds, const Continuation& continuation) {
  const std::string& source = _options.source;
  if (source.empty()) {
    {
      std::lock_guard lock(_stateMutex);
      _lastFetchStatus = FetchStatus::Failure;
    }
    engine::Log::Info(
        "RemoteConfigService: no remote configuration source is set (--remote-config), so nothing was "
        "fetched; "
        "the values in use stay");
    Continue(continuation, TaskStatus::Failed);
    return;
  }
  // Taken before the request, so the time a slow download takes counts towards the age of its
  // values.
  const double now = Now();
  double age = 0;
  bool fresh = false;
  {
    std::lock_guard lock(_stateMutex);
    age = now - _lastFetchTime;
    // With a last fetch at 1000 s and a cache duration of 300 s, a call at 1299 s is fresh and one
    // at 1300 s fetches again. A duration of 0 always fetches. A negative age means that the clock
    // was set back, and the values then count as stale.
    fresh = _lastFetchTime >= 0 && _fetchedSource == source && age >= 0 && age < cacheSeconds;
    _lastFetchStatus = fresh ? FetchStatus::Success : FetchStatus::Pending;
  }
  if (fresh) {
    engine::Log::InfoF(
        "RemoteConfigService: the values fetched from {} {:.0f} s ago are within the cache duration of {} s; "
        "not "
        "fetching again",
        source, age, cacheSeconds);
    Continue(continuation, TaskStatus::Completed);
    return;
  }
  // No lock is held here, so reads go on with the current values during a slow request, with
  // LastFetchStatus giving Pending.
  RemoteFetchResult result = _fetcher.Fetch(source);
  if (!result.ok) {
    {
      std::lock_guard lock(_stateMutex);
      _lastFetchStatus = FetchStatus::Failure;
    }
    engine::Log::ErrorF(
        "RemoteConfigService: fetching the remote configuration from {} failed: {}; the values in "
        "use stay",
        source, result.error);
    Continue(continuation, TaskStatus::Failed);
    return;
  }
  const size_t count = result.values.size();
  {
    std::lock_guard lock(_stateMutex);
    _fetched = Values(result.values.begin(), result.values.end());
    _fetchedPending = true;
    _lastFetchTime = now;
    _fetchedSource = source;
    _lastFetchStatus = FetchStatus::Success;
  }
  SaveState();
  engine::Log::InfoF("RemoteConfigService: fetched {} values from {}", count, source);
  Continue(continuation, TaskStatus::Completed);
}

void RemoteConfigService::ActivateAsync(Continuation continuation) {
  Enqueue([this, continuation = std::move(continuation)] {
    bool changed = false;
    {
      std::lock_guard lock(_stateMutex);
      // The flag is restored from the state file, so values fetched in an earlier launch but not
      // activated then become active here even without a new fetch. With nothing pending the
      // operation still reports Completed, and no file is written.
      if (_fetchedPending) {
        _active = _fetched;
        _fetchedPending = false;
        changed = true;
      }
    }
    if (changed) SaveState();
    Continue(continuation, TaskStatus::Completed);
  });
}

FetchStatus RemoteConfigService::LastFetchStatus() const {
  std::lock_guard lock(_stateMutex);
  return _lastFetchStatus;
}

ConfigValue RemoteConfigService::GetValue(std::string_view key) const {
  std::lock_guard lock(_stateMutex);
  if (auto it = _active.find(key); it != _active.end()) return ConfigValue(it->second, ValueSource::Remote);
  if (auto it = _defaults.find(key); it != _defaults.end())
    return ConfigValue(it->second, ValueSource::Default);
  return ConfigValue();
}

ConfigValue RemoteConfigService::GetDefaultValue(std::string_view key) const {
  std::lock_guard lock(_stateMutex);
  if (auto it = _defaults.find(key); it != _defaults.end())
    return ConfigValue(it->second, ValueSource::Default);
  return ConfigValue();
}

// Assigns the members only when the whole file passes its checks. The fetch status is not part of
// the file, so it starts as Pending in each launch.
void RemoteConfigService::LoadState() {
  const std::filesystem::path file = StateFile();
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return;
  std::string problem;
  nlohmann::json state;
  {
    // The block closes the stream before the file may be moved aside; Windows can refuse to rename
    // an open file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      engine::Log::ErrorF("RemoteConfigService: cannot read {}; starting from the defaults", file.string());
      return;
    }
    state = nlohmann::json::parse(in, nullptr, false);
  }
  Values active, fetched;
  // The order of the tests matters: value() throws on anything but an object. A missing map takes
  // its fallback and passes, so a file with only the right format loads as empty.
  if (state.is_discarded()) {
    problem = "it is not JSON";
  } else if (!state.is_object() || state.value("format", 0) != kStateFormat) {
    problem = fmt::format("it is not a state file of format {}", kStateFormat);
  } else if (!FromJson(state.value("active", nlohmann::json::object()), active) ||
             !FromJson(state.value("fetched", nlohmann::json::object()), fetched)) {
    problem = "its values are not an object of texts";
  } else if (!state.value("lastFetchTime", nlohmann::json(-1.0)).is_number() ||
             !state.value("source", nlohmann::json("")).is_string() ||
             !state.value("fetchedPending", nlohmann::json(false)).is_boolean()) {
    problem = "its lastFetchTime, source or fetchedPending has the wrong type";
  }
  if (!problem.empty()) {
    engine::MoveAsideResult moved = engine::MoveAsideDamaged(file);
    if (moved.ok)
      engine::Log::ErrorF(
          "RemoteConfigService: the saved remote values in {} are unusable: {}. Moved the file to {} "
          "and started from the defaults",
          file.string(), problem, moved.movedTo.string());
    else
      engine::Log::ErrorF(
          "RemoteConfigService: the saved remote values in {} are unusable: {}; moving the file aside "
          "failed ({}). Starting from the defaults",
          file.string(), problem, moved.error);
    return;
  }
  std::lock_guard lock(_stateMutex);
  _active = std::move(active);
  _fetched = std::move(fetched);
  _fetchedPending = state.value("fetchedPending", false);
  _lastFetchTime = state.value("lastFetchTime", -1.0);
  _fetchedSource = state.value("source", std::string());
}

void RemoteConfigService::SaveState() {
  const std::filesystem::path file = StateFile();
  if (file.empty() || _options.readOnly) return;
  nlohmann::json state;
  {
    // The snapshot is taken under the lock; the slow disk work below runs without it.
    std::lock_guard lock(_stateMutex);
    state = {
        {"format", kStateFormat},      {"source", _fetchedSource},          {"lastFetchTime", _lastFetchTime},
        {"fetched", ToJson(_fetched)}, {"fetchedPending", _fetchedPending}, {"active", ToJson(_active)}};
  }
  // Written next to the file and renamed over it, so a crash leaves the old state or the new one.
  std::filesystem::path temp = file;
  temp += ".tmp";
  std::string error;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << state.dump(2) << '\n';
    // Flushed before the test, so that an error in writing buffered text is seen while the rename
    // can still be avoided.
    out.flush();
    if (!out) error = fmt::format("writing {} failed", temp.string());
  }
  if (error.empty()) {
    std::filesystem::rename(temp, file, ec);
    if (ec) error = fmt::format("renaming {} to {} failed: {}", temp.string(), file.string(), ec.message());
  }
  if (!error.empty()) {
    std::filesystem::remove(temp, ec);
    if (error != _lastSaveError)
      engine::Log::ErrorF("RemoteConfigService: the remote values cannot be kept for the next launch: {}",
                          error);
  }
  // A success stores the empty text, so the same failure is logged again if it returns after a
  // good save.
  _lastSaveError = error;
}

}  // namespace sdk
