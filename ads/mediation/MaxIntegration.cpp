/*
 * Builds the three format managers and routes the game's ad calls to them, turning some
 * interstitials away because of a cooldown. Awake builds, OnEnable subscribes and Start
 * initialises the SDK; that order lets the managers hear the initialised report. Requests that
 * arrive before Awake are answered at once or, for a banner, kept until the managers exist. The
 * counts held here cover only what never reaches a manager or what a manager does not count
 * itself.
 */
#include "ads/mediation/MaxIntegration.h"

#include <utility>

#include "ads/mediation/MaxBannerAdManager.h"
#include "ads/mediation/MaxInterstitialAdManager.h"
#include "ads/mediation/MaxRevardedAdManager.h"
#include "ads/mediation/RequesterCallback.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "framework/events/AdEvents.h"
#include "sdk/Services.h"

namespace WaveloSDK {

using Vantro::Keldra::Common::InterstitialRequestedEvent;

// Constructor and destructor are defined in this file because the header only forward-declares the
// managers, and unique_ptr needs their full types to destroy them.
MaxIntegration::MaxIntegration() = default;

// The managers unregister themselves as they go.
MaxIntegration::~MaxIntegration() = default;

MaxSettings& MaxIntegration::Settings() {
  return BaseIntegrasion::Settings()->m_MaxSettings;
}

void MaxIntegration::Awake() {
  MaxSettings& settings = Settings();
  // The shared pointer is local to Awake; the interstitial and banner managers keep only weak
  // references, so this component does not hold the SDK alive through them.
  std::shared_ptr<sdk::IAdMediation> mediation = sdk::Services::SharedAdMediation();
  _interstitialAdManager = std::make_unique<MaxInterstitialAdManager>(this, settings.INTAdUnitID, mediation);
  _revardedAdManager = std::make_unique<MaxRevardedAdManager>(this, settings.RVAdUnitID, mediation);
  _bannerAdManager =
      std::make_unique<MaxBannerAdManager>(settings.BannerAdUnitID, settings.BannerPosition, mediation);
  PutInstertitialInInitialCooldown();
  // The remote switch was already checked when the flag was set, so it is not read again. The show
  // is counted here because the early request returned before counting.
  if (std::exchange(_bannerShowPending, false)) {
    ++_counts.bannersShown;
    _bannerAdManager->ShowBanner();
  }
}

void MaxIntegration::OnEnable() {
  if (!_interstitialAdManager) return;  // not created yet: Awake registers nothing, OnEnable follows it
  _interstitialAdManager->Register();
  _revardedAdManager->Register();
  _bannerAdManager->Register();
}

// The key is set before InitializeSdk so that initialisation has it.
void MaxIntegration::Start() {
  sdk::IAdMediation& mediation = sdk::Services::AdMediation();
  mediation.SetSdkKey(Settings().SdkKey);
  mediation.InitializeSdk();
}

void MaxIntegration::OnDisable() {
  // Awake builds all three managers together, so testing one stands for all.
  if (!_interstitialAdManager) return;
  _interstitialAdManager->Unregister();
  _revardedAdManager->Unregister();
  _bannerAdManager->Unregister();
}

void MaxIntegration::ShowInterstitialAd(std::function<void()> interstitialEndAction,
                                        std::function<void(int)> interstitialFailedAction,
                                        bool bypassCooldown) {
  if (!_interstitialAdManager) {
    engine::Log::Error(
        "MaxIntegration: an interstitial was asked for before the integration was created; no ad.");
    ++_counts.interstitialsFailed;
    CallRequester("MaxIntegration", "failure callback", std::move(interstitialFailedAction),
                  InterstitialRequestedEvent::INT_NO_LOADED_AD);
    return;
  }
  if (!bypassCooldown) {
    const double now = engine::Time::TimeSinceStart();
    const double ready = InstertitialReadyTime();
    // Example: a cooldown started at 10 s with a remote value of 30 is ready at 40. A request at
    // 25 is refused and logs 15.0 more seconds; one at exactly 40 goes through, because the
    // comparison is strict.
    if (now < ready) {
      engine::Log::InfoF("MaxIntegration: interstitial held back by its cooldown for {:.1f} more seconds",
                         ready - now);
      // Counted here because the manager never hears of a request that is held back.
      ++_counts.interstitialsFailed;
      CallRequester("MaxIntegration", "failure callback", std::move(interstitialFailedAction),
                    InterstitialRequestedEvent::INT_NO_LOADED_AD);
      return;
    }
  }
  // The cooldown has been decided by now, so the manager gets a fixed false whatever the caller
  // passed.
  _interstitialAdManager->ShowInterstitialAd(std::move(interstitialEndAction),
                                             std::move(interstitialFailedAction), false);
}

void MaxIntegration::ShowRewardedAd(std::function<void()> giveRewardAction,
                                    std::function<void()> cancelRewardAction,
                                    std::function<void(int)> failRewardAction) {
  if (!_revardedAdManager) {
    engine::Log::Error(
        "MaxIntegration: a rewarded ad was asked for before the integration was created; no ad.");
    CallRequester("MaxIntegration", "cancel callback", std::move(cancelRewardAction));
  } else {
    _revardedAdManager->ShowRewardedAd(std::move(giveRewardAction), std::move(cancelRewardAction),
                                       std::move(failRewardAction));
  }
  // Runs on both paths and as soon as the request has been passed on, without waiting for the ad
  // to end. It replaces the running cooldown, so the ready time may also move earlier: an initial
  // cooldown of 120 from 0 s is ready at 120, but a rewarded request at 50 with a value of 30
  // makes it 80.
  PutInstertitialOnCooldown();
}

void MaxIntegration::ShowBanner() {
  // With the switch off the request is dropped, not kept: turning it on later shows nothing until
  // someone asks again.
  if (!Settings().EnableBannersRemoteConfig.Value()) return;
  if (!_bannerAdManager) {
    _bannerShowPending = true;  // the starter ran before this component was created
    return;
  }
  ++_counts.bannersShown;
  _bannerAdManager->ShowBanner();
}

void MaxIntegration::HideBanner() {
  // Takes back a show that is still waiting for Awake. Hiding ignores the remote switch, so a
  // banner already on screen can be hidden after the switch goes off.
  _bannerShowPending = false;
  if (_bannerAdManager) _bannerAdManager->HideBanner();
}

void MaxIntegration::PutInstertitialOnCooldown() {
  StartCooldown(Cooldown::AfterRewarded);
}

void MaxIntegration::PutInstertitialInInitialCooldown() {
  StartCooldown(Cooldown::Initial);
}

// Stores the kind and the start, not an end time, so a remote value that arrives during the
// cooldown still changes its length.
void MaxIntegration::StartCooldown(Cooldown kind) {
  _cooldown = kind;
  _cooldownStartedAt = engine::Time::TimeSinceStart();
}

double MaxIntegration::InstertitialReadyTime() {
  MaxSettings& settings = Settings();
  const IntegerRemoteConfig& value = _cooldown == Cooldown::Initial
                                         ? settings.InitialInterstitialCooldownRemoteConfig
                                         : settings.InterstitialCooldownRemoteConfig;
  return _cooldownStartedAt + value.Value();
}

// Returns a fresh sum on each call and leaves the stored counts untouched. Before Awake it holds
// only this component's own counts.
ads::AdCounts MaxIntegration::Counts() const {
  ads::AdCounts total = _counts;
  if (_interstitialAdManager) total += _interstitialAdManager->Counts();
  if (_revardedAdManager) total += _revardedAdManager->Counts();
  return total;
}

void MaxIntegration::DescribeFields(engine::Fields<MaxIntegration>&) {}

}  // namespace WaveloSDK
