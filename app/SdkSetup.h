#pragma once
// The simulated outside SDKs of a run: their settings asset with the command line's overrides.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/Options.h"
#include "sdk/Simulations.h"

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
};

}  // namespace digest::app
