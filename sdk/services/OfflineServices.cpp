#include "sdk/services/OfflineServices.h"

#include "engine/log/Log.h"

namespace sdk {

void OfflineRemoteConfig::SetDefaultsAsync(std::vector<std::pair<std::string, RemoteDefault>> defaults,
                                           Continuation continuation) {
  // Each call replaces the whole earlier set; within one call, a repeated key keeps its last
  // value.
  _defaults.clear();
  for (const auto& [key, value] : defaults) _defaults[key] = RemoteDefaultText(value);
  if (continuation) continuation(TaskStatus::Completed);
}

void OfflineRemoteConfig::FetchAsync(uint32_t /*cacheSeconds*/, Continuation continuation) {
  // Set before the continuation runs, so code that asks for the status there already finds the
  // failure.
  _status = FetchStatus::Failure;
  engine::Log::Info("OfflineRemoteConfig: this build has no remote configuration source; the defaults stay");
  if (continuation) continuation(TaskStatus::Failed);
}

void OfflineRemoteConfig::ActivateAsync(Continuation continuation) {
  if (continuation) continuation(TaskStatus::Completed);
}

ConfigValue OfflineRemoteConfig::GetDefaultValue(std::string_view key) const {
  auto it = _defaults.find(key);
  return it == _defaults.end() ? ConfigValue() : ConfigValue(it->second, ValueSource::Default);
}

DiscardingAnalytics::DiscardingAnalytics() {
  engine::Log::Info("DiscardingAnalytics: this build keeps no analytics events");
}

void DiscardingAnalytics::LogEvent(std::string_view /*name*/,
                                   std::vector<AnalyticsParameter> /*parameters*/) {}

}  // namespace sdk
