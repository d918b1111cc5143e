#pragma once
// The interstitial path of the ad-mediation integration (which owns it): keeps one interstitial of
// its ad unit loaded, retries failed loads with a capped back-off (RetrySchedule.h), shows on
// request and answers the requester through the callbacks of the latest request.
//
// Report handlers, registered in this order while the integration is enabled: initialised (load),
// loaded (the failure count restarts), load failed (count one more, tell the held failure callback
// code 2, reload after the back-off), displayed and clicked (nothing), hidden (the held end callback,
// then reload at once), display failed (the held failure callback with code 3, then reload at once).
// Every interstitial report of the SDK reaches them, whatever ad unit it names.
//
// The callbacks of a request stay held until the next request replaces them (an empty one replaces a
// held one), so a late report may answer a request that was answered long ago. A show request is
// passed to the SDK without a readiness test and answered only by what the SDK reports.
// The manager holds the SDK weakly: once the SDK has been reset (at shutdown it goes before the
// scenes), registering, unregistering and loads do nothing and a show request is answered "no ad".
// Main thread only; the manager unregisters itself when destroyed.
#include <functional>
#include <memory>
#include <string>

#include "ads/AdCounts.h"
#include "ads/mediation/RetrySchedule.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "sdk/ads/AdMediation.h"

namespace WaveloSDK {

class MaxInterstitialAdManager {
 public:
  // `owner` is the integration.
  MaxInterstitialAdManager(engine::MonoBehaviour* owner, std::string adUnitIdentifier,
                           const std::shared_ptr<sdk::IAdMediation>& sdk);
  ~MaxInterstitialAdManager();
  MaxInterstitialAdManager(const MaxInterstitialAdManager&) = delete;
  MaxInterstitialAdManager& operator=(const MaxInterstitialAdManager&) = delete;

  // Adds the seven report handlers (once; a second call changes nothing) / removes them.
  void Register();
  void Unregister();

  void LoadInterstitial();
  // Holds both callbacks, then asks the SDK to show. The flag is not looked at here.
  void ShowInterstitialAd(std::function<void()> interstitialEndAction,
                          std::function<void(int)> interstitialFailedAction, bool bypassCooldown = false);

  void OnMaxSDKInitialized(const sdk::SdkConfiguration& configuration);
  void OnInterstitialLoadedEvent(const std::string& adUnit, const sdk::AdInfo& info);
  void OnInterstitialLoadFailedEvent(const std::string& adUnit, const sdk::ErrorInfo& error);
  void OnInterstitialDisplayedEvent(const std::string& adUnit, const sdk::AdInfo& info);
  void OnInterstitialClickedEvent(const std::string& adUnit, const sdk::AdInfo& info);
  void OnInterstitialHiddenEvent(const std::string& adUnit, const sdk::AdInfo& info);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnit, const sdk::ErrorInfo& error,
                                            const sdk::AdInfo& info);

  [[nodiscard]] const std::string& AdUnitIdentifier() const { return _adUnitIdentifier; }
  [[nodiscard]] int RetryAttempt() const { return _retryAttempt; }
  [[nodiscard]] bool IsRegistered() const { return _registered; }
  // Interstitials displayed, display failures and load failures so far.
  [[nodiscard]] const ads::AdCounts& Counts() const { return _counts; }

 private:
  engine::Ref<engine::MonoBehaviour> owner;  // the integration
  std::string _adUnitIdentifier;
  int _retryAttempt = 0;  // load failures since the last successful load
  std::function<void()> interstitialEndAction;
  std::function<void(int)> interstitialFailedAction;
  std::weak_ptr<sdk::IAdMediation> _sdk;
  bool _registered = false;
  ads::AdCounts _counts;
  PendingReload _pendingReload;  // goes with the manager, and its reload with it
};

}  // namespace WaveloSDK
