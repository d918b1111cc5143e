/*
 * Drives the load and show cycle of one interstitial ad unit from the SDK's reports. The
 * initialised report starts the first load; after an ad is hidden or fails to display, the next
 * load starts at once, while a failed load waits for a back-off. A show request only stores its
 * callbacks and asks the SDK; the outcome comes back through the handlers, which call whatever
 * callbacks are held then. Register has to run before the SDK initialises, or the first load is
 * never started from here.
 */
#include "ads/mediation/MaxInterstitialAdManager.h"

#include <utility>

#include "ads/mediation/RequesterCallback.h"
#include "ads/mediation/RetrySchedule.h"
#include "engine/log/Log.h"
#include "framework/events/AdEvents.h"

namespace WaveloSDK {

namespace {
using Self = MaxInterstitialAdManager;
using Vantro::Keldra::Common::InterstitialRequestedEvent;
using InitializedReport = engine::BasicCallbackList<const sdk::SdkConfiguration&>;
constexpr std::string_view kName = "MaxInterstitialAdManager";
}  // namespace

MaxInterstitialAdManager::MaxInterstitialAdManager(engine::MonoBehaviour* owner, std::string adUnitIdentifier,
                                                   const std::shared_ptr<sdk::IAdMediation>& sdk)
    : owner(owner), _adUnitIdentifier(std::move(adUnitIdentifier)), _sdk(sdk) {}

MaxInterstitialAdManager::~MaxInterstitialAdManager() {
  Unregister();
}

void MaxInterstitialAdManager::Register() {
  std::shared_ptr<sdk::IAdMediation> sdk = _sdk.lock();
  // When the SDK is already gone the flag stays false, so there is nothing for Unregister to undo
  // later.
  if (_registered || !sdk) return;
  _registered = true;
  sdk->onSdkInitialized.AddListener(InitializedReport::Listener::Bind<&Self::OnMaxSDKInitialized>(this));
  sdk::FullscreenReports& r = sdk->interstitial;
  r.onLoaded.AddListener(sdk::AdUnitReport::Listener::Bind<&Self::OnInterstitialLoadedEvent>(this));
  r.onLoadFailed.AddListener(
      sdk::AdUnitErrorReport::Listener::Bind<&Self::OnInterstitialLoadFailedEvent>(this));
  r.onDisplayed.AddListener(sdk::AdUnitReport::Listener::Bind<&Self::OnInterstitialDisplayedEvent>(this));
  r.onClicked.AddListener(sdk::AdUnitReport::Listener::Bind<&Self::OnInterstitialClickedEvent>(this));
  r.onHidden.AddListener(sdk::AdUnitReport::Listener::Bind<&Self::OnInterstitialHiddenEvent>(this));
  r.onDisplayFailed.AddListener(
      sdk::DisplayFailedReport::Listener::Bind<&Self::OnInterstitialAdFailedToDisplayEvent>(this));
}

// Mirrors Register line by line: a handler added there needs its removal here, because the SDK's
// lists would otherwise keep a binding to a destroyed manager. Clearing the flag first makes the
// destructor's call harmless after OnDisable.
void MaxInterstitialAdManager::Unregister() {
  if (!std::exchange(_registered, false)) return;
  std::shared_ptr<sdk::IAdMediation> sdk = _sdk.lock();
  if (!sdk) return;  // gone, and its report lists with it
  sdk->onSdkInitialized.RemoveListener(InitializedReport::Listener::Bind<&Self::OnMaxSDKInitialized>(this));
  sdk::FullscreenReports& r = sdk->interstitial;
  r.onLoaded.RemoveListener(sdk::AdUnitReport::Listener::Bind<&Self::OnInterstitialLoadedEvent>(this));
  r.onLoadFailed.RemoveListener(
      sdk::AdUnitErrorReport::Listener::Bind<&Self::OnInterstitialLoadFailedEvent>(this));
  r.onDisplayed.RemoveListener(sdk::AdUnitReport::Listener::Bind<&Self::OnInterstitialDisplayedEvent>(this));
  r.onClicked.RemoveListener(sdk::AdUnitReport::Listener::Bind<&Self::OnInterstitialClickedEvent>(this));
  r.onHidden.RemoveListener(sdk::AdUnitReport::Listener::Bind<&Self::OnInterstitialHiddenEvent>(this));
  r.onDisplayFailed.RemoveListener(
      sdk::DisplayFailedReport::Listener::Bind<&Self::OnInterstitialAdFailedToDisplayEvent>(this));
}

// Shared by the first load, the reload after an ad and the delayed retry. The SDK is looked up at
// the time of the call, so a retry that fires after shutdown does nothing.
void MaxInterstitialAdManager::LoadInterstitial() {
  if (std::shared_ptr<sdk::IAdMediation> sdk = _sdk.lock()) sdk->LoadInterstitial(_adUnitIdentifier);
}

void MaxInterstitialAdManager::ShowInterstitialAd(std::function<void()> endAction,
                                                  std::function<void(int)> failedAction,
                                                  bool /*bypassCooldown*/) {
  // Both callbacks are stored before the SDK is asked, so a report that arrives during the show
  // call already finds the new ones. The previous request's callbacks are dropped without being
  // called.
  interstitialEndAction = std::move(endAction);
  interstitialFailedAction = std::move(failedAction);
  if (std::shared_ptr<sdk::IAdMediation> sdk = _sdk.lock())
    sdk->ShowInterstitial(_adUnitIdentifier);
  else
    CallRequester(kName, "failure callback", interstitialFailedAction,
                  InterstitialRequestedEvent::INT_NO_LOADED_AD);
}

void MaxInterstitialAdManager::OnMaxSDKInitialized(const sdk::SdkConfiguration&) {
  LoadInterstitial();
}

void MaxInterstitialAdManager::OnInterstitialLoadedEvent(const std::string&, const sdk::AdInfo&) {
  // Only a successful load resets the count; showing or hiding an ad leaves it alone.
  _retryAttempt = 0;
  _pendingReload.Cancel();  // loaded: the next failure starts the back-off over, at once
}

// Counts the failure, tells the requester, and only then arranges the retry. The held callback is
// called for each failed load, including failures of background reloads that no request is waiting
// for.
void MaxInterstitialAdManager::OnInterstitialLoadFailedEvent(const std::string& adUnit,
                                                             const sdk::ErrorInfo& error) {
  // Raised before the delay is worked out, so the first failure asks for the delay of attempt 1,
  // not 0.
  _retryAttempt += 1;
  ++_counts.loadFailures;
  CallRequester(kName, "failure callback", interstitialFailedAction,
                InterstitialRequestedEvent::INT_FAILED_TO_LOAD);
  // At most one retry waits at a time. If a second failure arrives before the first retry fires,
  // the count goes to 2 but the delay chosen for attempt 1 stands; the longer count matters only
  // for the next retry scheduled.
  if (_pendingReload.IsPending()) {
    engine::Log::InfoF(
        "{}: loading an interstitial for '{}' failed ({}: {}); failure {} in a row, a retry is "
        "already scheduled",
        kName, adUnit, sdk::AdErrorCodeName(error.code), error.message, _retryAttempt);
    return;
  }
  const float delay = RetryDelaySeconds(_retryAttempt);
  engine::Log::InfoF(
      "{}: loading an interstitial for '{}' failed ({}: {}); failure {} in a row, retrying in {} s", kName,
      adUnit, sdk::AdErrorCodeName(error.code), error.message, _retryAttempt, delay);
  // The callback captures a bare this, which relies on _pendingReload being a member that ends
  // together with the manager.
  _pendingReload.Schedule(delay, [this] { LoadInterstitial(); });
}

void MaxInterstitialAdManager::OnInterstitialDisplayedEvent(const std::string&, const sdk::AdInfo&) {
  // Counted when the SDK reports the ad on screen, not when it is requested, so a request that
  // fails to display does not add to it.
  ++_counts.interstitialsShown;
}

void MaxInterstitialAdManager::OnInterstitialClickedEvent(const std::string&, const sdk::AdInfo&) {}

void MaxInterstitialAdManager::OnInterstitialHiddenEvent(const std::string&, const sdk::AdInfo&) {
  // The requester hears the end before the next load is asked for. The callback stays held
  // afterwards; only a new show request replaces it.
  CallRequester(kName, "end callback", interstitialEndAction);
  LoadInterstitial();
}

void MaxInterstitialAdManager::OnInterstitialAdFailedToDisplayEvent(const std::string&, const sdk::ErrorInfo&,
                                                                    const sdk::AdInfo&) {
  // Counts display failures only; failed loads go to loadFailures instead.
  ++_counts.interstitialsFailed;
  CallRequester(kName, "failure callback", interstitialFailedAction,
                InterstitialRequestedEvent::INT_FAILED_TO_DISPLAY);
  // Reloads with no back-off and without touching the retry count, since it was the display that
  // failed and not a load.
  LoadInterstitial();
}

}  // namespace WaveloSDK
