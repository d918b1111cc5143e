/*
 * Asks the facade for the banner as the object awakes, then removes that object.
 */
#include "ads/facade/BannerStarter.h"

#include "ads/facade/WaveloSDK.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"

namespace WaveloSDK {

void BannerStarter::Awake() {
  if (engine::Ref<WaveloSDK> facade = WaveloSDK::Instance()) facade->ShowBanner();
  // Runs with or without a facade, so there is no second try.
  engine::Destroy(gameObject());
}

}  // namespace WaveloSDK
