#pragma once
// The publisher SDK facade: the application-wide single component through which the rest of the
// game reaches the ad-mediation integration. It survives scene loads; its `maxIntegration`
// reference (set in the scene data) points at an integration that may not.
//
// Every call checks that the integration is there, alive and enabled. When it is not, the call
// logs an error naming the operation and answers "no ad": a rewarded request hears its cancel, an
// interstitial request its failure with code 1 ("no loaded ad"); a banner call does nothing. So no
// request is left without an answer because a scene took the integration along.
//
// A duplicate facade (brought by a later scene) hands its own live integration to the surviving
// facade, when the survivor's is gone, before it removes itself.
#include <functional>

#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "framework/singletons/GlobalSingleton.h"

namespace WaveloSDK {

class MaxIntegration;

class WaveloSDK : public Vantro::Keldra::Common::GlobalSingleton<WaveloSDK> {
 public:
  engine::Ref<MaxIntegration> maxIntegration;

  void Awake() override;

  // The cooldown flag goes on to the integration, which decides with it.
  void ShowInterstitialAd(std::function<void()> interstitialEndAction = {},
                          std::function<void(int)> interstitialFailedAction = {},
                          bool bypassCooldown = false);
  void ShowRewardedAd(std::function<void()> giveRewardAction, std::function<void()> cancelRewardAction,
                      std::function<void(int)> failRewardAction = {});
  void ShowBanner();
  void HideBanner();
  void PutInstertitialInInitialCooldown();

  // The integration when it can take calls; otherwise null, after an error naming `operation`.
  [[nodiscard]] MaxIntegration* LiveIntegration(const char* operation) const;

  static void DescribeFields(engine::Fields<WaveloSDK>& f);
};

}  // namespace WaveloSDK
