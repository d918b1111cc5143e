#pragma once
// The simulated outside SDKs of a run: their settings asset with the command line's overrides.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/Options.h"
#include "sdk/Simulations.h"

namespace sdk {
class RemoteConfigService;
}

namespace digest::app {

// Reads the settings asset (the engine must exist), then applies the options: --ad-fill,
// --ad-latency, --ads-offline, --dependency-status, --analytics-off, --remote-config (a relative
// file is taken from the working directory), and --seed as the ad network's seed too. Headless runs
// without the autoplayer watch their ads automatically; a person, or the autoplayer through the
// overlay's Close button, closes them otherwise.
[[nodiscard]] sdk::SimulationSetup SdkSetupFor(const Options& options, const std::filesystem::path& dataDir);

// Installs them for the lifetime of this object, which must end before the engine's.
class InstalledSdks {
 public:
  InstalledSdks(const Options& options, const std::filesystem::path& dataDir);
  ~InstalledSdks();
  InstalledSdks(const InstalledSdks&) = delete;
  InstalledSdks& operator=(const InstalledSdks&) = delete;

  // Analytics events in the data folder's analytics store so far, after writing what waits; none
  // when no events are kept (--analytics-off, the browser).
  [[nodiscard]] std::optional<uint64_t> AnalyticsEventsWritten() const;
  // A headless run's frames run ahead of the wall clock, so outside work would land at whatever
  // game time the frames have reached by then, or not at all before the run ends. It calls this
  // after each frame: it waits for the remote values' work asked for so far (a fetch lasts at most
  // the source's timeout), so their start-up lands in the frame it began in, as it does within a
  // moment of a launch played in real time, and a run gives the same values every time.
  void SettleRemoteValues() const;

 private:
  std::shared_ptr<sdk::RemoteConfigService> _remoteConfig;  // null in the browser build
};

}  // namespace digest::app
