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

namespace {
template <typename T, typename Base = engine::MonoBehaviour>
void RegisterIfAbsent(const char* name) {
  if (!engine::TypeRegistry::Find(typeid(T))) engine::TypeRegistry::Register<T, Base>(name);
}
}  // namespace

void RegisterAdsTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterUiTypes();  // Button, Text
  Vantro::Keldra::Common::RegisterFrameworkTypes();
  if (!engine::TypeRegistry::Find(typeid(WaveloSDK::BaseIntegrasion)))
    WaveloSDK::RegisterAnalyticsTypes();  // the integrations' base
  RegisterIfAbsent<PeriodicInterstitalAdManager>("PeriodicInterstitalAdManager");
  RegisterIfAbsent<FakeInterstitialAd>("FakeInterstitialAd");
  RegisterIfAbsent<FakeRewardedAd>("FakeRewardedAd");
  RegisterIfAbsent<Vantro::Keldra::Common::AdManagement::VantroAds>("VantroAds");
  RegisterIfAbsent<Vantro::Keldra::Common::VantroOpsDemo>("VantroOpsDemo");
  // The singleton base is a template that stores nothing: the facade registers over MonoBehaviour.
  RegisterIfAbsent<WaveloSDK::WaveloSDK>("WaveloSDK");
  RegisterIfAbsent<WaveloSDK::AdScenarioHandler>("AdScenarioHandler");
  RegisterIfAbsent<WaveloSDK::BannerStarter>("BannerStarter");
  RegisterIfAbsent<WaveloSDK::MaxIntegration, WaveloSDK::BaseIntegrasion>("MaxIntegration");
}
