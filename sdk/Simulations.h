#pragma once
// The game's SDKs: every simulation installed into Services, bound to the current engine's
// main-thread queue. Call after the engine exists (the settings asset loads from its resources) and
// before it starts; call Services::Reset() before the engine goes (the analytics store flushes, the
// ad overlay is removed, the remote configuration's worker stops). The browser build has no threads,
// files or sockets of its own: there analytics events are not kept and remote values are the
// defaults (OfflineServices.h).
#include <filesystem>
#include <string>

#include "sdk/SimulationSettings.h"
#include "sdk/ads/AdNetworkSimulation.h"

namespace sdk {

struct SimulationSetup {
  SimulationSettings settings;    // SdkSimulationSettings::Load(), with the command line's overrides
  std::filesystem::path dataDir;  // analytics.sqlite and remote_config.json go here
  AdViewer adViewer = AdViewer::Person;
  bool presentAds = true;
  bool analyticsEnabled = true;
  bool readOnly = false;           // a session that saves nothing: no events kept, the remote state only read
  std::string remoteConfigSource;  // a JSON file or an http(s):// address; empty: none
};

void InstallSimulations(const SimulationSetup& setup);

}  // namespace sdk
