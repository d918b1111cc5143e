/*
 * Hands the held request's callbacks to the mediation SDK's asynchronous reports. ShowRewardedAd
 * stores the callbacks and starts the display; the answer comes later through the listeners that
 * Register added and ends in GiveReward or CancelReward. Both empty the same pair of callbacks and
 * close the same _requestOpen flag, so the second of them to run finds nothing left to do. Load
 * reports work beside this on _retryAttempt and _pendingReload, which decide when LoadRewarded
 * runs again after a failure. The constructor adds no listener, so Register has to be called
 * before reports can arrive here.
 */
#include "ads/mediation/MaxRevardedAdManager.h"

#include <utility>

#include "ads/mediation/RequesterCallback.h"
#include "ads/mediation/RetrySchedule.h"
#include "engine/log/Log.h"
#include "framework/events/AdEvents.h"

namespace WaveloSDK {

namespace {
using Self = MaxRevardedAdManager;
using Vantro::Keldra::Common::RewardedRequestedEvent;
constexpr std::string_view kName = "MaxRevardedAdManager";
using InitializedReport = engine::BasicCallbackList<const sdk::SdkConfiguration&>;
}  // namespace

MaxRevardedAdManager::MaxRevardedAdManager(engine::MonoBehaviour* owner, std::string adUnitIdentifier,
                                           const std::shared_ptr<sdk::IAdMediation>& sdk)
    : owner(owner), _adUnitIdentifier(std::move(adUnitIdentifier)), _sdk(sdk) {}

// The listeners are bound to this object, so they have to be removed before its members go.
MaxRevardedAdManager::~MaxRevardedAdManager() {
  Unregister();
}

void MaxRevardedAdManager::Register() {
  std::shared_ptr<sdk::IAdMediation> sdk = _sdk.lock();
  // An expired SDK leaves _registered false, so a later Unregister has nothing to undo.
  if (_registered || !sdk) return;
  _registered = true;
  sdk->onSdkInitialized.AddListener(InitializedReport::Listener::Bind<&Self::OnMaxSDKInitialized>(this));
  sdk::RewardedReports& r = sdk->rewarded;
  r.onLoaded.AddListener(sdk::AdUnitReport::Listener::Bind<&Self::OnRewardedAdLoadedEvent>(this));
  r.onLoadFailed.AddListener(
      sdk::AdUnitErrorReport::Listener::Bind<&Self::OnRewardedAdLoadFailedEvent>(this));
  r.onDisplayed.AddListener(sdk::AdUnitReport::Listener::Bind<&Self::OnRewardedAdDisplayedEvent>(this));
  r.onClicked.AddListener(sdk::AdUnitReport::Listener::Bind<&Self::OnRewardedAdClickedEvent>(this));
  r.onRevenuePaid.AddListener(sdk::AdUnitReport::Listener::Bind<&Self::OnRewardedAdRevenuePaidEvent>(this));
  r.onHidden.AddListener(sdk::AdUnitReport::Listener::Bind<&Self::OnRewardedAdHiddenEvent>(this));
  r.onDisplayFailed.AddListener(
      sdk::DisplayFailedReport::Listener::Bind<&Self::OnRewardedAdFailedToDisplayEvent>(this));
  r.onReceivedReward.AddListener(
      sdk::RewardReport::Listener::Bind<&Self::OnRewardedAdReceivedRewardEvent>(this));
}

void MaxRevardedAdManager::Unregister() {
  // Clearing the flag first makes a second call do nothing, such as the destructor's after an
  // explicit Unregister. The removals below rebuild the listeners that Register added, so a
  // handler added there needs its matching line here.
  if (!std::exchange(_registered, false)) return;
  std::shared_ptr<sdk::IAdMediation> sdk = _sdk.lock();
  if (!sdk) return;  // gone, and its report lists with it
  sdk->onSdkInitialized.RemoveListener(InitializedReport::Listener::Bind<&Self::OnMaxSDKInitialized>(this));
  sdk::RewardedReports& r = sdk->rewarded;
  r.onLoaded.RemoveListener(sdk::AdUnitReport::Listener::Bind<&Self::OnRewardedAdLoadedEvent>(this));
  r.onLoadFailed.RemoveListener(
      sdk::AdUnitErrorReport::Listener::Bind<&Self::OnRewardedAdLoadFailedEvent>(this));
  r.onDisplayed.RemoveListener(sdk::AdUnitReport::Listener::Bind<&Self::OnRewardedAdDisplayedEvent>(this));
  r.onClicked.RemoveListener(sdk::AdUnitReport::Listener::Bind<&Self::OnRewardedAdClickedEvent>(this));
  r.onRevenuePaid.RemoveListener(
      sdk::AdUnitReport::Listener::Bind<&Self::OnRewardedAdRevenuePaidEvent>(this));
  r.onHidden.RemoveListener(sdk::AdUnitReport::Listener::Bind<&Self::OnRewardedAdHiddenEvent>(this));
  r.onDisplayFailed.RemoveListener(
      sdk::DisplayFailedReport::Listener::Bind<&Self::OnRewardedAdFailedToDisplayEvent>(this));
  r.onReceivedReward.RemoveListener(
      sdk::RewardReport::Listener::Bind<&Self::OnRewardedAdReceivedRewardEvent>(this));
}

void MaxRevardedAdManager::ShowRewardedAd(std::function<void()> giveRewardAction,
                                          std::function<void()> cancelRewardAction,
                                          std::function<void(int)> failRewardAction) {
  _giveRewardAction = std::move(giveRewardAction);
  _cancelRewardAction = std::move(cancelRewardAction);
  _failRewardAction = std::move(failRewardAction);
  // Set before the ready check because CancelReward counts a cancel only while a request is open:
  // with no ad ready the flag goes true, then false again inside CancelReward, and
  // rewardedCancelled rises by 1 before this method returns.
  _requestOpen = true;
  std::shared_ptr<sdk::IAdMediation> sdk = _sdk.lock();
  if (sdk && sdk->IsRewardedAdReady(_adUnitIdentifier))
    sdk->ShowRewardedAd(_adUnitIdentifier);
  else
    CancelReward();  // no load is started here: one is under way or scheduled already
}

void MaxRevardedAdManager::LoadRewarded() {
  if (std::shared_ptr<sdk::IAdMediation> sdk = _sdk.lock()) sdk->LoadRewardedAd(_adUnitIdentifier);
}

// Both outcomes are dropped before the one is called, so a callback that makes the next request
// keeps that request's callbacks.
void MaxRevardedAdManager::GiveReward() {
  std::function<void()> give = std::exchange(_giveRewardAction, nullptr);
  _cancelRewardAction = nullptr;
  // The flag, not the callback, decides the count, so a request made with an empty callback is
  // counted too. When the hidden report follows the reward it finds the flag false:
  // rewardedWatched has risen by 1 and rewardedCancelled stays as it was.
  if (std::exchange(_requestOpen, false)) ++_counts.rewardedWatched;
  CallRequester(kName, "reward callback", std::move(give));
}

void MaxRevardedAdManager::CancelReward() {
  std::function<void()> cancel = std::exchange(_cancelRewardAction, nullptr);
  _giveRewardAction = nullptr;
  if (std::exchange(_requestOpen, false)) ++_counts.rewardedCancelled;
  CallRequester(kName, "cancel callback", std::move(cancel));
}

// The failure callback stays held. The request is closed without being counted, so a reward or
// hidden report that still arrives for it changes neither total.
void MaxRevardedAdManager::ResetActions() {
  _cancelRewardAction = nullptr;
  _giveRewardAction = nullptr;
  _requestOpen = false;
}

void MaxRevardedAdManager::OnMaxSDKInitialized(const sdk::SdkConfiguration&) {
  LoadRewarded();
}

void MaxRevardedAdManager::OnRewardedAdLoadedEvent(const std::string&, const sdk::AdInfo&) {
  _retryAttempt = 0;
  // Without the cancel, a failure soon after this load would join the old timer instead of getting
  // its own delay of 2 s.
  _pendingReload.Cancel();  // loaded: the next failure starts the back-off over, at once
}

void MaxRevardedAdManager::OnRewardedAdLoadFailedEvent(const std::string& adUnit,
                                                       const sdk::ErrorInfo& error) {
  // Counted even when a retry is already pending, so the delay grows with the failures, not with
  // the retries: failure 1 schedules a reload in 2 s, failure 2 arrives before it and only raises
  // the count, and when that reload fails as well the count is 3 and the next delay 8 s.
  _retryAttempt += 1;
  ++_counts.loadFailures;
  // Passed as a copy, not exchanged for null as the two outcomes are, so one requester can be told
  // of several failures.
  CallRequester(kName, "failure callback", _failRewardAction, RewardedRequestedEvent::RW_FAILED_TO_LOAD);
  // Schedule would refuse a second reload by itself; checking here keeps the log from naming a
  // delay that is not used.
  if (_pendingReload.IsPending()) {
    engine::Log::InfoF(
        "{}: loading a rewarded ad for '{}' failed ({}: {}); failure {} in a row, a retry is "
        "already scheduled",
        kName, adUnit, sdk::AdErrorCodeName(error.code), error.message, _retryAttempt);
    return;
  }
  const float delay = RetryDelaySeconds(_retryAttempt);
  engine::Log::InfoF(
      "{}: loading a rewarded ad for '{}' failed ({}: {}); failure {} in a row, retrying in {} s", kName,
      adUnit, sdk::AdErrorCodeName(error.code), error.message, _retryAttempt, delay);
  // Capturing this relies on _pendingReload being a member: its token expires with the manager,
  // and the queued call then does nothing.
  _pendingReload.Schedule(delay, [this] { LoadRewarded(); });
}

void MaxRevardedAdManager::OnRewardedAdDisplayedEvent(const std::string&, const sdk::AdInfo&) {}

void MaxRevardedAdManager::OnRewardedAdClickedEvent(const std::string&, const sdk::AdInfo&) {}

void MaxRevardedAdManager::OnRewardedAdRevenuePaidEvent(const std::string&, const sdk::AdInfo&) {}

void MaxRevardedAdManager::OnRewardedAdHiddenEvent(const std::string&, const sdk::AdInfo&) {
  // After a reward this finds the callbacks dropped and the request closed, so an ad hidden after
  // its reward is not reported as cancelled.
  CancelReward();
  LoadRewarded();
}

void MaxRevardedAdManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const sdk::ErrorInfo&,
                                                            const sdk::AdInfo&) {
  // One display failure raises two totals, rewardedFailed here and rewardedCancelled through
  // CancelReward while the request is open, so the totals do not add up to a number of requests.
  // The requester hears the code first and then the cancel, which is what closes the request.
  ++_counts.rewardedFailed;
  CallRequester(kName, "failure callback", _failRewardAction, RewardedRequestedEvent::RW_FAILED_TO_DISPLAY);
  CancelReward();
  LoadRewarded();
}

void MaxRevardedAdManager::OnRewardedAdReceivedRewardEvent(const std::string&, const sdk::Reward&,
                                                           const sdk::AdInfo&) {
  GiveReward();
}

}  // namespace WaveloSDK
