#pragma once
// The start-up of the remote configuration, as one chain on the service: set the defaults, fetch
// with the cache duration, log the fetch result, activate; each step follows the previous one
// whatever its status, and each is logged (information) under the name of the integration that
// started it.
//
// Only the first request is made on the calling thread (the main thread); every later step is a
// continuation of the service's asynchronous operations and runs wherever the service runs them
// (off the main thread). So the chain holds only what it was given by value, the service and the
// log: the caller reads every setting it needs (the cache duration) before it starts the chain, and
// the chain never reaches back to the component that started it, which may be gone by then. The
// service must outlive its own continuations (a service drops the ones still waiting when it goes).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sdk/services/RemoteConfig.h"

namespace WaveloSDK {

using RemoteDefaults = std::vector<std::pair<std::string, sdk::RemoteDefault>>;

// Logs "<name> setting defaults..." and asks `service` to set `defaults`; the rest follows.
void StartRemoteConfig(sdk::IRemoteConfig& service, RemoteDefaults defaults, uint32_t cacheDuration,
                       std::string name = "FirebaseRemoteConfigIntegration");

}  // namespace WaveloSDK
