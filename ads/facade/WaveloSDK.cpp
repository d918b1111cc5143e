/*
 * Passes ad calls on to the mediation integration after checking, on each call, that it can take
 * them. LiveIntegration is the common gate: a null from it has already been logged, so callers
 * only have to give the requester an answer. Awake settles which facade survives and lets it take
 * over a working integration from a duplicate.
 */
#include "ads/facade/WaveloSDK.h"

#include <utility>

#include "ads/mediation/MaxIntegration.h"
#include "ads/mediation/RequesterCallback.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "framework/events/AdEvents.h"

namespace WaveloSDK {

using Vantro::Keldra::Common::InterstitialRequestedEvent;

void WaveloSDK::Awake() {
  // A duplicate is destroyed by the base below; the survivor takes its integration first if it
  // has lost its own with the scene it came from.
  engine::Ref<WaveloSDK> survivor = Instance();
  // All of these must hold: another facade is the survivor, this one has an integration to give,
  // and the survivor has none. A survivor whose integration still exists keeps it.
  if (survivor && survivor.Get() != this && maxIntegration && !survivor->maxIntegration) {
    survivor->maxIntegration = maxIntegration;
    engine::Log::InfoF("WaveloSDK: the facade on '{}' takes the integration of the duplicate on '{}'",
                       survivor->gameObject()->Name(), gameObject()->Name());
  }
  GlobalSingleton<WaveloSDK>::Awake();
}

// Tells three causes apart for the log. A null pointer from a reference that was once set means
// the object was destroyed; one that was never set means the scene data lacks it.
MaxIntegration* WaveloSDK::LiveIntegration(const char* operation) const {
  MaxIntegration* integration = maxIntegration.Get();
  // A disabled integration is refused as well: its managers have unregistered from the SDK's
  // reports, so a request passed to it could wait for an answer that never arrives.
  if (integration && integration->isActiveAndEnabled()) return integration;
  const char* why = integration               ? "is disabled"
                    : maxIntegration.WasSet() ? "has been destroyed (with its scene?)"
                                              : "is not set";
  engine::Log::ErrorF("WaveloSDK: {}: the maxIntegration of '{}' {}; no ad.", operation, gameObject()->Name(),
                      why);
  return nullptr;
}

// Exactly one branch runs, so the callbacks are moved from only once.
void WaveloSDK::ShowInterstitialAd(std::function<void()> interstitialEndAction,
                                   std::function<void(int)> interstitialFailedAction, bool bypassCooldown) {
  if (MaxIntegration* integration = LiveIntegration("ShowInterstitialAd"))
    integration->ShowInterstitialAd(std::move(interstitialEndAction), std::move(interstitialFailedAction),
                                    bypassCooldown);
  else
    CallRequester("WaveloSDK", "failure callback", std::move(interstitialFailedAction),
                  InterstitialRequestedEvent::INT_NO_LOADED_AD);
}

// Without an integration the cancel callback is called and failRewardAction is not.
void WaveloSDK::ShowRewardedAd(std::function<void()> giveRewardAction,
                               std::function<void()> cancelRewardAction,
                               std::function<void(int)> failRewardAction) {
  if (MaxIntegration* integration = LiveIntegration("ShowRewardedAd"))
    integration->ShowRewardedAd(std::move(giveRewardAction), std::move(cancelRewardAction),
                                std::move(failRewardAction));
  else
    CallRequester("WaveloSDK", "cancel callback", std::move(cancelRewardAction));
}

// Nothing is remembered here: a show without a live integration is dropped after the logged error.
void WaveloSDK::ShowBanner() {
  if (MaxIntegration* integration = LiveIntegration("ShowBanner")) integration->ShowBanner();
}

void WaveloSDK::HideBanner() {
  if (MaxIntegration* integration = LiveIntegration("HideBanner")) integration->HideBanner();
}

// Restarts the initial cooldown from the present moment, whichever cooldown was running.
void WaveloSDK::PutInstertitialInInitialCooldown() {
  if (MaxIntegration* integration = LiveIntegration("PutInstertitialInInitialCooldown"))
    integration->PutInstertitialInInitialCooldown();
}

void WaveloSDK::DescribeFields(engine::Fields<WaveloSDK>& f) {
  f.Add("maxIntegration", &WaveloSDK::maxIntegration);
}

}  // namespace WaveloSDK
