#include "sdk/Simulations.h"

#include "engine/core/ScriptableObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/thread/MainThread.h"
#include "sdk/Services.h"
#include "sdk/ads/AdPresentation.h"
#include "sdk/attribution/AttributionSimulation.h"
#include "sdk/services/AnalyticsService.h"
#include "sdk/services/DependencyCheckSimulation.h"
#include "sdk/services/RemoteConfigService.h"
#include "sdk/social/SocialSimulation.h"

namespace sdk {

void InstallSimulations(const SimulationSetup& setup) {
  std::shared_ptr<engine::MainThreadQueue> queue = engine::MainThread::Queue();
  AdNetworkSimulation::Options ads;
  ads.settings = setup.settings.adNetwork;
  ads.viewer = setup.adViewer;
  ads.present = setup.presentAds;
  Services::SetAdMediation(std::make_shared<AdNetworkSimulation>(std::move(ads), queue));
  Services::SetDependencies(std::make_shared<DependencyCheckSimulation>(setup.settings.dependencies, queue));
  Services::SetAnalytics(std::make_shared<AnalyticsService>(
      AnalyticsService::Options{setup.dataDir, setup.analyticsEnabled, AnalyticsEventStore::Options{}}));
  RemoteConfigService::Options remote;
  remote.source = setup.remoteConfigSource;
  remote.dataDir = setup.dataDir;
  remote.timeout = setup.settings.remoteSource.timeout;
  Services::SetRemoteConfig(std::make_shared<RemoteConfigService>(std::move(remote)));
  Services::SetSocial(std::make_shared<SocialSimulation>(setup.settings.social, queue));
  Services::SetAttribution(std::make_shared<AttributionSimulation>(setup.settings.attribution, queue));
}

void RegisterSdkTypes() {
  static const bool done = [] {
    engine::TypeRegistry::Register<SdkSimulationSettings, engine::ScriptableObject>(
        std::string(SdkSimulationSettings::TypeName));
    engine::TypeRegistry::Register<AdOverlayView, engine::MonoBehaviour>("AdOverlayView");
    return true;
  }();
  (void)done;
}

}  // namespace sdk
