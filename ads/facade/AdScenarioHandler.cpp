/*
 * Forwards ad requests from the event bus to the publisher SDK facade, which is looked up afresh
 * for each request. Once a request has been handed over, answering its callbacks is the business
 * of the facade and what lies behind it; this class answers only when there is no facade. It keeps
 * no state of its own, so all that OnEnable sets up is undone by OnDisable.
 */
#include "ads/facade/AdScenarioHandler.h"

#include "ads/facade/WaveloSDK.h"
#include "ads/mediation/RequesterCallback.h"
#include "engine/log/Log.h"
#include "framework/ads/AdProviders.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/AdEvents.h"

namespace WaveloSDK {

using Vantro::Keldra::Common::InterstitialRequestedEvent;
using Vantro::Keldra::Common::RewardedRequestedEvent;
using Vantro::Keldra::Common::AdManagement::AdProviders;
using Vantro::Keldra::Common::EventBus::EventBus;
using Vantro::Keldra::Common::EventBus::EventListener;

// The provider entry comes last, so by the time this object counts as a provider both of its
// listeners are in place.
void AdScenarioHandler::OnEnable() {
  EventBus<InterstitialRequestedEvent>::AddListener(
      EventListener<InterstitialRequestedEvent>::Bind<&AdScenarioHandler::OnInterstitialRequested>(this));
  EventBus<RewardedRequestedEvent>::AddListener(
      EventListener<RewardedRequestedEvent>::Bind<&AdScenarioHandler::OnRewardedRequested>(this));
  AdProviders::Add(this);
}

// No listener object is stored: each is bound again from the same method and the same object.
// Change a binding in OnEnable and it must change here too, or the removal no longer names what
// was added.
void AdScenarioHandler::OnDisable() {
  EventBus<InterstitialRequestedEvent>::RemoveListener(
      EventListener<InterstitialRequestedEvent>::Bind<&AdScenarioHandler::OnInterstitialRequested>(this));
  EventBus<RewardedRequestedEvent>::RemoveListener(
      EventListener<RewardedRequestedEvent>::Bind<&AdScenarioHandler::OnRewardedRequested>(this));
  AdProviders::Remove(this);
}

void AdScenarioHandler::OnInterstitialRequested(engine::Object*, InterstitialRequestedEvent e) {
  if (engine::Ref<WaveloSDK> facade = WaveloSDK::Instance()) {
    facade->ShowInterstitialAd(e.onInterstitialEnd, e.onInterstitialFailed, false);
    return;
  }
  engine::Log::Error(
      "AdScenarioHandler: there is no publisher SDK facade; the interstitial request gets no ad.");
  // Only the failure callback is called; the end callback stays silent because no ad was shown.
  CallRequester("AdScenarioHandler", "failure callback", e.onInterstitialFailed,
                InterstitialRequestedEvent::INT_NO_LOADED_AD);
}

void AdScenarioHandler::OnRewardedRequested(engine::Object*, RewardedRequestedEvent e) {
  if (engine::Ref<WaveloSDK> facade = WaveloSDK::Instance()) {
    facade->ShowRewardedAd(e.onRewardedWatched, e.onRewardedCanceled, e.onRewardedFailed);
    return;
  }
  engine::Log::Error("AdScenarioHandler: there is no publisher SDK facade; the rewarded request gets no ad.");
  // A missing facade reaches a rewarded requester as a cancel, without a failure code.
  CallRequester("AdScenarioHandler", "cancel callback", e.onRewardedCanceled);
}

}  // namespace WaveloSDK
