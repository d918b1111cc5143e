/*
 * Builds the simulated SDK services from one setup and hands each to its slot in Services. The ad
 * network, dependency check, social and attribution simulations share the main-thread queue
 * fetched at the start. Analytics and remote configuration depend on the platform: under
 * Emscripten they are stand-alone offline classes, elsewhere they work from the setup's data
 * directory.
 */
#include "sdk/Simulations.h"

#include "engine/thread/MainThread.h"
#include "sdk/Services.h"
#include "sdk/attribution/AttributionSimulation.h"
#include "sdk/services/DependencyCheckSimulation.h"
#include "sdk/social/SocialSimulation.h"
#ifdef __EMSCRIPTEN__
#include "sdk/services/OfflineServices.h"
#else
#include "sdk/services/AnalyticsService.h"
#include "sdk/services/RemoteConfigService.h"
#endif

namespace sdk {

void InstallSimulations(const SimulationSetup& setup) {
  // Fetched once, so all four queue-driven simulations are bound to the same queue; this is why
  // the engine has to exist before the call.
  std::shared_ptr<engine::MainThreadQueue> queue = engine::MainThread::Queue();
  AdNetworkSimulation::Options ads;
  ads.settings = setup.settings.adNetwork;
  ads.viewer = setup.adViewer;
  ads.present = setup.presentAds;
  Services::SetAdMediation(std::make_shared<AdNetworkSimulation>(std::move(ads), queue));
  Services::SetDependencies(std::make_shared<DependencyCheckSimulation>(setup.settings.dependencies, queue));
#ifdef __EMSCRIPTEN__
  Services::SetAnalytics(std::make_shared<DiscardingAnalytics>());
  Services::SetRemoteConfig(std::make_shared<OfflineRemoteConfig>());
#else
  // Read-only wins over the analytics switch: analyticsEnabled true with readOnly true passes
  // false.
  Services::SetAnalytics(std::make_shared<AnalyticsService>(AnalyticsService::Options{
      setup.dataDir, setup.analyticsEnabled && !setup.readOnly, AnalyticsEventStore::Options{}}));
  RemoteConfigService::Options remote;
  remote.source = setup.remoteConfigSource;
  remote.dataDir = setup.dataDir;
  remote.readOnly = setup.readOnly;
  remote.timeout = setup.settings.remoteSource.timeout;
  Services::SetRemoteConfig(std::make_shared<RemoteConfigService>(std::move(remote)));
#endif
  Services::SetSocial(std::make_shared<SocialSimulation>(setup.settings.social, queue));
  Services::SetAttribution(std::make_shared<AttributionSimulation>(setup.settings.attribution, queue));
}

}  // namespace sdk
