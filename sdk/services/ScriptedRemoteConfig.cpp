/*
 * Queues each operation with its continuation and does nothing more until a test calls
 * CompleteNext, which finishes the oldest one with the status the test chose. Completing a fetch
 * or an activation changes no value or status here: the test sets those with SetValue and
 * SetLastFetchStatus, which take effect at once. The state is guarded by _mutex, and continuations
 * are run without it.
 */
#include "sdk/services/ScriptedRemoteConfig.h"

#include <fmt/format.h>

namespace sdk {

void ScriptedRemoteConfig::SetDefaultsAsync(std::vector<std::pair<std::string, RemoteDefault>> defaults,
                                            Continuation continuation) {
  std::lock_guard lock(_mutex);
  _calls.push_back(fmt::format("SetDefaults({})", defaults.size()));
  // Copied before the list moves into the closure. LastDefaults therefore shows what was asked for
  // even while the operation waits or if it is completed as Failed.
  _lastDefaults = defaults;
  // The effect touches _defaults without locking, because CompleteNext runs it with _mutex held;
  // locking here would deadlock.
  _waiting.push_back(Operation{[this, defaults = std::move(defaults)] {
                                 _defaults.clear();
                                 for (const auto& [key, value] : defaults)
                                   _defaults[key] = RemoteDefaultText(value);
                               },
                               std::move(continuation)});
}

void ScriptedRemoteConfig::FetchAsync(uint32_t cacheSeconds, Continuation continuation) {
  std::lock_guard lock(_mutex);
  _calls.push_back(fmt::format("Fetch({})", cacheSeconds));
  _waiting.push_back(Operation{nullptr, std::move(continuation)});
}

void ScriptedRemoteConfig::ActivateAsync(Continuation continuation) {
  std::lock_guard lock(_mutex);
  _calls.emplace_back("Activate");
  _waiting.push_back(Operation{nullptr, std::move(continuation)});
}

bool ScriptedRemoteConfig::CompleteNext(TaskStatus status) {
  Operation operation;
  {
    std::lock_guard lock(_mutex);
    if (_waiting.empty()) return false;
    operation = std::move(_waiting.front());
    // Taken off the queue before its continuation runs, so an operation that the continuation asks
    // for waits for a later CompleteNext.
    _waiting.pop_front();
    // A failed SetDefaults leaves the earlier defaults in place.
    if (operation.effect && status == TaskStatus::Completed) operation.effect();
  }
  if (operation.continuation) operation.continuation(status);  // outside the lock: it may call back in
  return true;
}

FetchStatus ScriptedRemoteConfig::LastFetchStatus() const {
  std::lock_guard lock(_mutex);
  return _status;
}

void ScriptedRemoteConfig::SetLastFetchStatus(FetchStatus status) {
  std::lock_guard lock(_mutex);
  _status = status;
}

ConfigValue ScriptedRemoteConfig::GetValue(std::string_view key) const {
  std::lock_guard lock(_mutex);
  if (auto it = _values.find(key); it != _values.end()) return ConfigValue(it->second, ValueSource::Remote);
  if (auto it = _defaults.find(key); it != _defaults.end())
    return ConfigValue(it->second, ValueSource::Default);
  return ConfigValue();
}

ConfigValue ScriptedRemoteConfig::GetDefaultValue(std::string_view key) const {
  std::lock_guard lock(_mutex);
  if (auto it = _defaults.find(key); it != _defaults.end())
    return ConfigValue(it->second, ValueSource::Default);
  return ConfigValue();
}

void ScriptedRemoteConfig::SetValue(const std::string& key, std::string text) {
  std::lock_guard lock(_mutex);
  _values[key] = std::move(text);
}

// Returns a copy, so a test can go through it while other threads add calls.
std::vector<std::string> ScriptedRemoteConfig::Calls() const {
  std::lock_guard lock(_mutex);
  return _calls;
}

size_t ScriptedRemoteConfig::Waiting() const {
  std::lock_guard lock(_mutex);
  return _waiting.size();
}

std::vector<std::pair<std::string, RemoteDefault>> ScriptedRemoteConfig::LastDefaults() const {
  std::lock_guard lock(_mutex);
  return _lastDefaults;
}

}  // namespace sdk
