/*
 * Enters the advertising components in the engine's type registry, each under its class name and
 * with the base type it is registered over. The framework and analytics types are registered
 * first, because a component can only be placed over a base that is already known. Each entry is
 * made only if absent, so calling the function again from another module's registration does no
 * harm.
 */
#include "ads/AdsTypes.h"

#include <string>

#include "ads/facade/AdScenarioHandler.h"
#include "ads/facade/BannerStarter.h"
#include "ads/facade/WaveloSDK.h"
#include "ads/mediation/MaxIntegration.h"
#include "ads/mock/FakeInterstitialAd.h"
#include "ads/mock/FakeRewardedAd.h"
#include "ads/mock/VantroAds.h"
#include "ads/mock/VantroOpsDemo.h"
#include "ads/periodic/PeriodicInterstitalAdManager.h"
#include "analytics/AnalyticsTypes.h"
#include "analytics/integrations/BaseIntegrasion.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"

namespace {}  // namespace

void RegisterAdsTypes() {
  Vantro::Keldra::Common::RegisterFrameworkTypes();
  WaveloSDK::RegisterAnalyticsTypes();  // the integrations' base
  engine::TypeRegistry::RegisterIfAbsent<PeriodicInterstitalAdManager, engine::MonoBehaviour>(
      "PeriodicInterstitalAdManager");
  engine::TypeRegistry::RegisterIfAbsent<FakeInterstitialAd, engine::MonoBehaviour>("FakeInterstitialAd");
  engine::TypeRegistry::RegisterIfAbsent<FakeRewardedAd, engine::MonoBehaviour>("FakeRewardedAd");
  engine::TypeRegistry::RegisterIfAbsent<Vantro::Keldra::Common::AdManagement::VantroAds,
                                         engine::MonoBehaviour>("VantroAds");
  engine::TypeRegistry::RegisterIfAbsent<Vantro::Keldra::Common::VantroOpsDemo, engine::MonoBehaviour>(
      "VantroOpsDemo");
  // The singleton base is a template that stores nothing: the facade registers over MonoBehaviour.
  engine::TypeRegistry::RegisterIfAbsent<WaveloSDK::WaveloSDK, engine::MonoBehaviour>("WaveloSDK");
  engine::TypeRegistry::RegisterIfAbsent<WaveloSDK::AdScenarioHandler, engine::MonoBehaviour>(
      "AdScenarioHandler");
  engine::TypeRegistry::RegisterIfAbsent<WaveloSDK::BannerStarter, engine::MonoBehaviour>("BannerStarter");
  // The one component here that sits over an analytics type instead of MonoBehaviour. It therefore
  // relies on RegisterAnalyticsTypes having run above; keep that call ahead of this line.
  engine::TypeRegistry::RegisterIfAbsent<WaveloSDK::MaxIntegration, WaveloSDK::BaseIntegrasion>(
      "MaxIntegration");
}
