#pragma once
// App services for a build without threads, files or sockets of its own (the browser build): the
// remote configuration holds the registered defaults and has no source, so every fetch fails and
// reads give the defaults; analytics events are not kept (said once). Each operation completes at
// once, on the calling thread. Main thread only.
#include <map>
#include <string>

#include "sdk/services/Analytics.h"
#include "sdk/services/RemoteConfig.h"

namespace sdk {

class OfflineRemoteConfig final : public IRemoteConfig {
 public:
  void SetDefaultsAsync(std::vector<std::pair<std::string, RemoteDefault>> defaults,
                        Continuation continuation) override;
  void FetchAsync(uint32_t cacheSeconds, Continuation continuation) override;
  void ActivateAsync(Continuation continuation) override;
  [[nodiscard]] FetchStatus LastFetchStatus() const override { return _status; }
  [[nodiscard]] ConfigValue GetValue(std::string_view key) const override { return GetDefaultValue(key); }
  [[nodiscard]] ConfigValue GetDefaultValue(std::string_view key) const override;

 private:
  std::map<std::string, std::string, std::less<>> _defaults;
  FetchStatus _status = FetchStatus::Pending;
};

class DiscardingAnalytics final : public IAnalytics {
 public:
  DiscardingAnalytics();
  void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) override;
};

}  // namespace sdk
