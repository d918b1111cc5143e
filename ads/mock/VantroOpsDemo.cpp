/*
 * Drives the screen from three inputs: the frame tick, the two button clicks and AdReadyEvent.
 * Requests leave over the event bus with callbacks inside, and a provider's answers return through
 * those callbacks as changes to the countdown, the level and the labels. Sending a request does
 * not touch the countdown; OnInterstitialEnd and OnRewardedWatched restart it.
 */
#include "ads/mock/VantroOpsDemo.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/AdEvents.h"

namespace Vantro::Keldra::Common {

namespace {

template <typename E>
using Bus = EventBus::EventBus<E>;
template <typename E>
using Listener = EventBus::EventListener<E>;

// A button left unset in the data gives null here and is skipped.
void SetInteractable(const engine::Ref<engine::Button>& button, bool value) {
  if (engine::Button* b = button.Get()) b->SetInteractable(value);
}

// A callback a provider may keep: it runs the handler only while the demo is alive.
template <auto Handler, typename... Args>
auto Guarded(VantroOpsDemo* demo) {
  // Holds a Ref instead of the raw pointer, so a late call finds null once the demo is gone. Args
  // must be spelled out by the caller because nothing deduces them:
  // Guarded<&VantroOpsDemo::OnRewardedFailed, int> gives a callable taking one int.
  return [self = engine::Ref<VantroOpsDemo>(demo)](Args... args) {
    if (VantroOpsDemo* d = self.Get()) (d->*Handler)(args...);
  };
}

}  // namespace

void VantroOpsDemo::OnEnable() {
  Bus<AdReadyEvent>::AddListener(Listener<AdReadyEvent>::Bind<&VantroOpsDemo::OnAdReady>(this));
}

void VantroOpsDemo::OnDisable() {
  // The listener is bound afresh instead of being stored, so removal relies on two binds of the
  // same method and object counting as equal.
  Bus<AdReadyEvent>::RemoveListener(Listener<AdReadyEvent>::Bind<&VantroOpsDemo::OnAdReady>(this));
}

void VantroOpsDemo::Start() {
  // Without this the countdown would still be 0 and the first Update would request an interstitial
  // at once.
  interstitialCountdownTime = interstitialPeriod;
  currentLevel = 0;
  SetInteractable(requestInterstitialButton, false);
  SetInteractable(requestRewardedButton, false);
  if (engine::Text* warning = adNotLoadedYetText.Get()) warning->gameObject()->SetActive(false);
}

void VantroOpsDemo::OnAdReady(engine::Object*, AdReadyEvent e) {
  // The two constants are tested separately, so an event of another ad type changes nothing.
  if (e.adType == AdReadyEvent::REWARDED_AD) SetInteractable(requestRewardedButton, true);
  if (e.adType == AdReadyEvent::INT_AD) SetInteractable(requestInterstitialButton, true);
}

void VantroOpsDemo::Update() {
  interstitialCountdownTime -= engine::Time::DeltaTime();
  // No reset happens here: with 0.01 left, a frame of 0.02 gives -0.01 and a request, and the
  // value goes on falling until a callback restores it.
  if (interstitialCountdownTime <= 0) RequestInterstitial();
  // Written after the request, so the label shows the restarted value if the ad ended within that
  // call.
  if (engine::Text* counter = interstitialCounterText.Get())
    counter->SetText(fmt::format("Insterstitial in: {}", interstitialCountdownTime));
}

void VantroOpsDemo::OnInterstitialRequestButtonClicked() {
  RequestInterstitial();
}

void VantroOpsDemo::RequestInterstitial() {
  // The failure callback is empty because the countdown, left at or below zero, already makes
  // Update ask again on the next frame.
  Bus<InterstitialRequestedEvent>::Emit(
      this, InterstitialRequestedEvent(Guarded<&VantroOpsDemo::OnInterstitialEnd>(this), [](int) {}));
  SetInteractable(requestInterstitialButton, false);
}

void VantroOpsDemo::OnInterstitialEnd() {
  interstitialCountdownTime = interstitialPeriod;
}

void VantroOpsDemo::OnRewardedRequestButtonClicked() {
  // The middle callback is empty, so that outcome alters neither the level nor the countdown.
  Bus<RewardedRequestedEvent>::Emit(this, RewardedRequestedEvent(
                                              Guarded<&VantroOpsDemo::OnRewardedWatched>(this), [] {},
                                              Guarded<&VantroOpsDemo::OnRewardedFailed, int>(this)));
  SetInteractable(requestRewardedButton, false);
}

void VantroOpsDemo::OnRewardedWatched() {
  // Start set the level to 0, so the first reward shows "Upgrade level 1".
  currentLevel += 1;
  if (engine::Text* level = upgradeLevelText.Get())
    level->SetText(fmt::format("Upgrade level {}", currentLevel));
  interstitialCountdownTime = interstitialPeriod;
}

void VantroOpsDemo::OnRewardedFailed(int code) {
  if (code != RewardedRequestedEvent::RW_NO_LOADED_AD) return;
  if (engine::Text* warning = adNotLoadedYetText.Get()) warning->gameObject()->SetActive(true);
}

void VantroOpsDemo::DescribeFields(engine::Fields<VantroOpsDemo>& f) {
  // Data refers to these members by the strings given here, so a renamed string no longer matches
  // it. The countdown and the level are left out because Start sets them.
  f.Add("interstitialPeriod", &VantroOpsDemo::interstitialPeriod)
      .Add("requestInterstitialButton", &VantroOpsDemo::requestInterstitialButton)
      .Add("requestRewardedButton", &VantroOpsDemo::requestRewardedButton)
      .Add("upgradeLevelText", &VantroOpsDemo::upgradeLevelText)
      .Add("interstitialCounterText", &VantroOpsDemo::interstitialCounterText)
      .Add("adNotLoadedYetText", &VantroOpsDemo::adNotLoadedYetText)
      .Method("OnInterstitialRequestButtonClicked", &VantroOpsDemo::OnInterstitialRequestButtonClicked)
      .Method("OnRewardedRequestButtonClicked", &VantroOpsDemo::OnRewardedRequestButtonClicked);
}

}  // namespace Vantro::Keldra::Common
