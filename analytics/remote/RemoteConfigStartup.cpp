/*
 * Runs three asynchronous requests in sequence, each completion callback starting the next:
 * defaults, then fetch, then activate. The statuses are logged but not tested, so a failed fetch
 * still leads to the activation request.
 */
#include "analytics/remote/RemoteConfigStartup.h"

#include <memory>

#include "engine/log/Log.h"

namespace WaveloSDK {
namespace {

// What every step of one chain shares; copied into each continuation, never a pointer to a caller.
struct Chain {
  sdk::IRemoteConfig* service;
  uint32_t cacheDuration;
  // Shared so that copying the chain into a callback does not copy the text, and const so that
  // callbacks on other threads only read it.
  std::shared_ptr<const std::string> name;
};

void LogCompleted(const Chain& chain, const char* step, sdk::TaskStatus status) {
  engine::Log::Info(
      fmt::format("{0} {1} completed. status: {2}", *chain.name, step, sdk::TaskStatusName(status)));
}

void Activate(const Chain& chain) {
  engine::Log::Info(*chain.name + " activating...");
  chain.service->ActivateAsync(
      [chain](sdk::TaskStatus status) { LogCompleted(chain, "activating", status); });
}

void Fetch(const Chain& chain) {
  engine::Log::Info(*chain.name + " fetching...");
  // The chain is captured by value because the reference passed in belongs to the previous
  // callback, which may be gone before this one runs.
  chain.service->FetchAsync(chain.cacheDuration, [chain](sdk::TaskStatus status) {
    LogCompleted(chain, "fetching", status);
    engine::Log::Info(
        fmt::format("Fetch result : {0}", sdk::FetchStatusName(chain.service->LastFetchStatus())));
    Activate(chain);
  });
}

}  // namespace

void StartRemoteConfig(sdk::IRemoteConfig& service, RemoteDefaults defaults, uint32_t cacheDuration,
                       std::string name) {
  const Chain chain{&service, cacheDuration, std::make_shared<const std::string>(std::move(name))};
  engine::Log::Info(*chain.name + " setting defaults...");
  service.SetDefaultsAsync(std::move(defaults), [chain](sdk::TaskStatus status) {
    LogCompleted(chain, "setting defaults", status);
    Fetch(chain);
  });
}

}  // namespace WaveloSDK
