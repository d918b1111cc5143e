#pragma once
// The rewarded path of the ad-mediation integration (which owns it): keeps one rewarded ad loaded,
// shows it on request and turns the SDK's reports into exactly one of the request's two outcomes,
// the reward or the cancel, whichever report comes first; the other is dropped with it.
//
// A request with no ad ready is cancelled before ShowRewardedAd returns. Report handlers, in this
// order while the integration is enabled: initialised (load), loaded (the failure count restarts),
// load failed (count one more, the held failure callback with code 2, reload after the back-off of
// RetrySchedule.h), displayed, clicked and revenue paid (nothing), hidden (cancel, reload at once),
// display failed (failure callback with code 3, cancel, reload at once), reward received (reward).
// Every rewarded report reaches them, whatever ad unit it names.
//
// The failure callback is never cleared: the next request replaces it, so a late load failure may
// reach a request answered long ago. The SDK is held weakly: once it has been reset (at shutdown),
// nothing reaches it and a request is cancelled at once. Main thread only; the manager unregisters
// itself when destroyed.
#include <functional>
#include <memory>
#include <string>

#include "ads/AdCounts.h"
#include "ads/mediation/RetrySchedule.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "sdk/ads/AdMediation.h"

namespace WaveloSDK {

class MaxRevardedAdManager {
 public:
  MaxRevardedAdManager(engine::MonoBehaviour* owner, std::string adUnitIdentifier,
                       const std::shared_ptr<sdk::IAdMediation>& sdk);
  ~MaxRevardedAdManager();
  MaxRevardedAdManager(const MaxRevardedAdManager&) = delete;
  MaxRevardedAdManager& operator=(const MaxRevardedAdManager&) = delete;

  // Adds the nine report handlers (once) / removes them.
  void Register();
  void Unregister();

  void ShowRewardedAd(std::function<void()> giveRewardAction, std::function<void()> cancelRewardAction,
                      std::function<void(int)> failRewardAction = {});
  void LoadRewarded();
  // Run the held reward (or cancel) callback, if any, and drop both.
  void GiveReward();
  void CancelReward();
  // Drops both without calling them.
  void ResetActions();

  void OnMaxSDKInitialized(const sdk::SdkConfiguration& configuration);
  void OnRewardedAdLoadedEvent(const std::string& adUnit, const sdk::AdInfo& info);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnit, const sdk::ErrorInfo& error);
  void OnRewardedAdDisplayedEvent(const std::string& adUnit, const sdk::AdInfo& info);
  void OnRewardedAdClickedEvent(const std::string& adUnit, const sdk::AdInfo& info);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnit, const sdk::AdInfo& info);
  void OnRewardedAdHiddenEvent(const std::string& adUnit, const sdk::AdInfo& info);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnit, const sdk::ErrorInfo& error,
                                        const sdk::AdInfo& info);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnit, const sdk::Reward& reward,
                                       const sdk::AdInfo& info);

  [[nodiscard]] const std::string& AdUnitIdentifier() const { return _adUnitIdentifier; }
  [[nodiscard]] int RetryAttempt() const { return _retryAttempt; }
  [[nodiscard]] bool IsRegistered() const { return _registered; }
  // Requests that ended with the reward or without it, display failures and load failures so far.
  [[nodiscard]] const ads::AdCounts& Counts() const { return _counts; }

 private:
  engine::Ref<engine::MonoBehaviour> owner;  // the integration
  std::string _adUnitIdentifier;
  int _retryAttempt = 0;
  std::function<void()> _giveRewardAction;
  std::function<void()> _cancelRewardAction;
  std::function<void(int)> _failRewardAction;
  std::weak_ptr<sdk::IAdMediation> _sdk;
  bool _registered = false;
  bool _requestOpen = false;  // the latest request has had neither its reward nor its cancel
  ads::AdCounts _counts;
  PendingReload _pendingReload;  // goes with the manager, and its reload with it
};

}  // namespace WaveloSDK
