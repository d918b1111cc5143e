#include "ads/AdsTypes.h"

#include <string>

#include "ads/mock/FakeInterstitialAd.h"
#include "ads/mock/FakeRewardedAd.h"
#include "ads/mock/VantroAds.h"
#include "ads/mock/VantroOpsDemo.h"
#include "ads/periodic/PeriodicInterstitalAdManager.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"

namespace {
template <typename T>
void RegisterIfAbsent(const char* name) {
  if (!engine::TypeRegistry::Find(typeid(T))) engine::TypeRegistry::Register<T, engine::MonoBehaviour>(name);
}
}  // namespace

void RegisterAdsTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterUiTypes();  // Button, Text
  Vantro::Keldra::Common::RegisterFrameworkTypes();
  RegisterIfAbsent<PeriodicInterstitalAdManager>("PeriodicInterstitalAdManager");
  RegisterIfAbsent<FakeInterstitialAd>("FakeInterstitialAd");
  RegisterIfAbsent<FakeRewardedAd>("FakeRewardedAd");
  RegisterIfAbsent<Vantro::Keldra::Common::AdManagement::VantroAds>("VantroAds");
  RegisterIfAbsent<Vantro::Keldra::Common::VantroOpsDemo>("VantroOpsDemo");
}
