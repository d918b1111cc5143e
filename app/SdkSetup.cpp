/*
 * Turns the settings asset plus the command line into one setup, installs the simulated SDKs from
 * it and takes them down again when the owning object ends. That object also keeps a shared
 * pointer to the remote-config service for the per-frame settling, while the analytics count looks
 * its service up afresh on each call. In the browser build neither of these two does any work.
 */
#include "app/SdkSetup.h"

#include <system_error>

#include "sdk/Services.h"
#include "sdk/services/RemoteConfigSource.h"
#ifndef __EMSCRIPTEN__
#include "sdk/services/AnalyticsService.h"
#include "sdk/services/RemoteConfigService.h"
#endif

namespace digest::app {

sdk::SimulationSetup SdkSetupFor(const Options& options, const std::filesystem::path& dataDir) {
  sdk::SimulationSetup setup;
  setup.settings = sdk::SdkSimulationSettings::Load();
  setup.dataDir = dataDir;
  sdk::AdNetworkSettings& ads = setup.settings.adNetwork;
  // An option left unset keeps the value from the asset; the reference writes straight into the
  // setup.
  if (options.adFill) ads.fillRate = *options.adFill;
  if (options.adLatency) ads.loadLatency = *options.adLatency;
  if (options.adsOffline) ads.offline = true;
  if (options.seed) ads.seed = *options.seed;
  // A name that is not recognised leaves the asset's status in place.
  if (auto status = sdk::DependencyStatusFromName(options.dependencyStatus))
    setup.settings.dependencies.status = *status;
  setup.analyticsEnabled = !options.analyticsOff;
  setup.readOnly = options.noSave;
  setup.remoteConfigSource = options.remoteConfig;
  if (!options.remoteConfig.empty() && !sdk::RemoteConfigFetcher::IsHttp(options.remoteConfig)) {
    std::error_code ec;
    // Run from /game, cfg/../remote.json becomes /game/remote.json, so a later change of working
    // directory cannot redirect it; if resolving fails, the text stays as given.
    std::filesystem::path absolute = std::filesystem::absolute(options.remoteConfig, ec);
    if (!ec) setup.remoteConfigSource = absolute.lexically_normal().string();
  }
  // The autoplayer watches its ads through the overlay's Close button, as a person would.
  setup.adViewer =
      options.headless && options.autoplay.empty() ? sdk::AdViewer::Automatic : sdk::AdViewer::Person;
  return setup;
}

InstalledSdks::InstalledSdks(const Options& options, const std::filesystem::path& dataDir) {
  sdk::InstallSimulations(SdkSetupFor(options, dataDir));
#ifndef __EMSCRIPTEN__
  // Looked up once: a headless run settles it after every frame.
  _remoteConfig = std::dynamic_pointer_cast<sdk::RemoteConfigService>(sdk::Services::SharedRemoteConfig());
#endif
}

InstalledSdks::~InstalledSdks() {
  _remoteConfig.reset();  // its worker stops with the other SDKs', not after them
  sdk::Services::Reset();
}

void InstalledSdks::SettleRemoteValues() const {
#ifndef __EMSCRIPTEN__
  if (_remoteConfig) _remoteConfig->WaitIdle();
#endif
}

std::optional<uint64_t> InstalledSdks::AnalyticsEventsWritten() const {
#ifndef __EMSCRIPTEN__
  auto* service = dynamic_cast<sdk::AnalyticsService*>(&sdk::Services::Analytics());
  // Another service type or a missing store yields no value rather than zero.
  if (!service || !service->Store()) return std::nullopt;
  service->Store()->Flush();
  return service->Store()->WrittenCount();
#else
  return std::nullopt;
#endif
}

}  // namespace digest::app
