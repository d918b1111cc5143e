#pragma once
// The component that connects the game to the ad-mediation SDK. It owns the three format managers,
// built on creation from the settings asset's ad units, routes show requests to them, gates the
// banner on its remote switch and keeps the interstitial cooldown.
//
// Lifecycle: on creation the managers are built (interstitial, rewarded, banner) and the initial
// cooldown starts; when enabled they register for the SDK's reports in that order, when disabled
// they unregister in the same order; on the first start the SDK key is set and the SDK initialised,
// so every manager hears that initialisation is complete. The SDK is the one sdk::Services holds.
//
// Interstitial cooldown: an interstitial asked for before the ready time, without bypassCooldown,
// is not shown; its requester hears the failure code 1 ("no loaded ad") at once and an information
// line says how long the cooldown still runs. The ready time is the start of the current cooldown
// plus its remote value in seconds of game time, read when a request is checked (the remote values
// usually arrive after this component is created): the initial cooldown
// (InitialInterstitialCooldownRemoteConfig) from creation or PutInstertitialInInitialCooldown, the
// cooldown after a rewarded request (InterstitialCooldownRemoteConfig) from PutInstertitialOnCooldown.
//
// The banner switch (EnableBannersRemoteConfig) is read when a show is asked for, and never again.
// A show asked for before the managers exist is applied once they are built. Main thread only.
#include <functional>
#include <memory>

#include "ads/AdCounts.h"
#include "analytics/integrations/BaseIntegrasion.h"
#include "analytics/settings/WaveloSDKSettings.h"
#include "engine/data/FieldsFwd.h"

namespace WaveloSDK {

class MaxBannerAdManager;
class MaxInterstitialAdManager;
class MaxRevardedAdManager;

class MaxIntegration : public BaseIntegrasion {
 public:
  MaxIntegration();
  ~MaxIntegration() override;

  // The ad-mediation part of the settings asset.
  MaxSettings& Settings();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void ShowInterstitialAd(std::function<void()> interstitialEndAction = {},
                          std::function<void(int)> interstitialFailedAction = {},
                          bool bypassCooldown = false);
  // The rewarded request, then the cooldown after a rewarded request, whatever its outcome.
  void ShowRewardedAd(std::function<void()> giveRewardAction, std::function<void()> cancelRewardAction,
                      std::function<void(int)> failRewardAction = {});
  // Only while the remote banner switch reads true.
  void ShowBanner();
  void HideBanner();
  void PutInstertitialOnCooldown();
  void PutInstertitialInInitialCooldown();

  // Seconds of game time from which an interstitial may show, with the cooldown's remote value now.
  [[nodiscard]] double InstertitialReadyTime();
  // What the managers and the cooldown did so far.
  [[nodiscard]] ads::AdCounts Counts() const;

  [[nodiscard]] MaxInterstitialAdManager* InterstitialManager() const { return _interstitialAdManager.get(); }
  [[nodiscard]] MaxRevardedAdManager* RevardedManager() const { return _revardedAdManager.get(); }
  [[nodiscard]] MaxBannerAdManager* BannerManager() const { return _bannerAdManager.get(); }

  static void DescribeFields(engine::Fields<MaxIntegration>& f);

 private:
  enum class Cooldown { Initial, AfterRewarded };
  void StartCooldown(Cooldown kind);

  std::unique_ptr<MaxInterstitialAdManager> _interstitialAdManager;
  std::unique_ptr<MaxRevardedAdManager> _revardedAdManager;
  std::unique_ptr<MaxBannerAdManager> _bannerAdManager;
  double _cooldownStartedAt = 0;  // game time
  Cooldown _cooldown = Cooldown::Initial;
  bool _bannerShowPending = false;  // asked for before the banner manager existed
  ads::AdCounts _counts;            // cooldown holds and banner shows
};

}  // namespace WaveloSDK
