/*
 * Answers interstitial and rewarded requests from the event bus with the fake screens, and
 * imitates loading by waiting a random time. An ad type goes round a loop: SimulateAdLoad starts
 * WaitAd, OnAdLoaded raises the type's count in numberOfLoadedAds and announces it, and a
 * successful show lowers the count and starts the next load. The _loading flags and _loads handles
 * are indexed by the same ad type. The bus delivers requests here only between OnEnable and
 * OnDisable.
 */
#include "ads/mock/VantroAds.h"

#include <fmt/format.h>

#include <utility>

#include "ads/mock/FakeInterstitialAd.h"
#include "ads/mock/FakeRewardedAd.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "framework/ads/AdProviders.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/AdEvents.h"

namespace Vantro::Keldra::Common::AdManagement {

namespace {
template <typename E>
using Bus = EventBus::EventBus<E>;
template <typename E>
using Listener = EventBus::EventListener<E>;
}  // namespace

// Start makes the first loads, so before it has run the loop is skipped. Later, a flag still true
// marks a load whose routine OnDisable stopped; it begins again with a new random wait, not with
// the time that was left.
void VantroAds::OnEnable() {
  Bus<InterstitialRequestedEvent>::AddListener(
      Listener<InterstitialRequestedEvent>::Bind<&VantroAds::ShowInterstitialAd>(this));
  Bus<RewardedRequestedEvent>::AddListener(
      Listener<RewardedRequestedEvent>::Bind<&VantroAds::ShowRewardedAd>(this));
  AdProviders::Add(this);
  // A load cut short by OnDisable starts over.
  if (HasStarted())
    for (int type = 0; type < NUM_AD_TYPES; ++type)
      if (_loading[static_cast<size_t>(type)]) SimulateAdLoad(type);
}

void VantroAds::Start() {
  SimulateAdLoad(AdReadyEvent::INT_AD);
  SimulateAdLoad(AdReadyEvent::REWARDED_AD);
}

// The handles are cleared but the _loading flags stay set, as they tell OnEnable which loads to
// repeat. Ads already loaded stay counted.
void VantroAds::OnDisable() {
  Bus<InterstitialRequestedEvent>::RemoveListener(
      Listener<InterstitialRequestedEvent>::Bind<&VantroAds::ShowInterstitialAd>(this));
  Bus<RewardedRequestedEvent>::RemoveListener(
      Listener<RewardedRequestedEvent>::Bind<&VantroAds::ShowRewardedAd>(this));
  AdProviders::Remove(this);
  // A deactivation would stop the loads anyway; a disabled provider loads nothing either.
  for (engine::CoroutineHandle& load : _loads) StopCoroutine(std::exchange(load, {}));
}

void VantroAds::SimulateAdLoad(int adType) {
  // The type indexes both arrays below, so a value out of range has to stop here.
  if (!IsAdType(adType)) {
    engine::Log::Error(fmt::format("VantroAds: there is no ad type {}; nothing is loaded.", adType));
    return;
  }
  _loading[static_cast<size_t>(adType)] = true;
  _loads[static_cast<size_t>(adType)] =
      StartCoroutine(WaitAd(engine::Random::Range(minAdWaitTime, maxAdWaitTime), adType));
}

engine::Coroutine VantroAds::WaitAd(float waitTime, int adType) {
  co_await engine::WaitForSeconds{waitTime};
  OnAdLoaded(adType);
}

void VantroAds::OnAdLoaded(int adType) {
  if (!IsAdType(adType)) return;
  _loading[static_cast<size_t>(adType)] = false;
  _loads[static_cast<size_t>(adType)] = {};
  // Raised before the event goes out, so a listener that asks for an ad while handling it finds
  // one loaded.
  numberOfLoadedAds[static_cast<size_t>(adType)] += 1;
  engine::Log::Info("Ad ready");
  Bus<AdReadyEvent>::Emit(this, AdReadyEvent(adType));
}

void VantroAds::ShowInterstitialAd(engine::Object*, InterstitialRequestedEvent e) {
  int& loaded = numberOfLoadedAds[AdReadyEvent::INT_AD];
  // Counts the failure before telling the requester, who gets the code only: onInterstitialEnd is
  // not called for a failed request.
  auto fail = [&](int code) {
    ++_counts.interstitialsFailed;
    if (e.onInterstitialFailed) e.onInterstitialFailed(code);
  };
  if (loaded <= 0) {
    fail(InterstitialRequestedEvent::INT_NO_LOADED_AD);
    return;
  }
  FakeInterstitialAd* screen = fakeInterstitialAd.Get();
  const int duration = engine::Random::Range(minInterstitialShowTime, maxInterstitialShowTime);
  if (!screen) {
    engine::Log::Error(
        fmt::format("VantroAds: '{}' has no fakeInterstitialAd; the interstitial cannot be shown.",
                    gameObject()->Name()));
  }
  // When the display fails the method returns before the count is lowered, so the ad stays loaded
  // for the next request and no new load is started.
  if (!screen || !screen->Display(duration, e.onInterstitialEnd)) {
    fail(InterstitialRequestedEvent::INT_FAILED_TO_DISPLAY);
    return;
  }
  ++_counts.interstitialsShown;
  // From 1 the count drops to 0, and requests get INT_NO_LOADED_AD until the load started next is
  // over and OnAdLoaded brings it back to 1.
  loaded -= 1;
  SimulateAdLoad(AdReadyEvent::INT_AD);
}

void VantroAds::ShowRewardedAd(engine::Object*, RewardedRequestedEvent e) {
  int& loaded = numberOfLoadedAds[AdReadyEvent::REWARDED_AD];
  // With no ad loaded only the failure callback runs, and only rewardedFailed is raised; the
  // cancel callback is for an ad that was refused or could not be displayed.
  if (loaded <= 0) {
    ++_counts.rewardedFailed;
    if (e.onRewardedFailed) e.onRewardedFailed(RewardedRequestedEvent::RW_NO_LOADED_AD);
    return;
  }
  FakeRewardedAd* screen = fakeRewardedAd.Get();
  const int duration = engine::Random::Range(minRewardedShowTime, maxRewardedShowTime);
  if (!screen) {
    engine::Log::Error(fmt::format("VantroAds: '{}' has no fakeRewardedAd; the rewarded ad cannot be shown.",
                                   gameObject()->Name()));
  }
  // The screen calls one of the two once; the counts learn which (if this provider still exists).
  engine::Ref<VantroAds> self(this);
  // The wrappers own copies of the requester's callbacks and hold the provider through a Ref, so
  // the requester is still answered if the provider is destroyed while the ad is on screen; just
  // the count is skipped.
  auto watched = [self, inner = e.onRewardedWatched] {
    if (VantroAds* ads = self.Get()) ++ads->_counts.rewardedWatched;
    if (inner) inner();
  };
  auto refused = [self, inner = e.onRewardedCanceled] {
    if (VantroAds* ads = self.Get()) ++ads->_counts.rewardedCancelled;
    if (inner) inner();
  };
  if (!screen || !screen->Display(duration, watched, refused)) {
    // As the ad-mediation path tells a display failure: the code, then no reward.
    ++_counts.rewardedFailed;
    // Counted by hand because Display kept neither wrapper, so refused will not run for this
    // request.
    ++_counts.rewardedCancelled;
    if (e.onRewardedFailed) e.onRewardedFailed(RewardedRequestedEvent::RW_FAILED_TO_DISPLAY);
    if (e.onRewardedCanceled) e.onRewardedCanceled();
    return;
  }
  // Reached as soon as Display returns, not when the ad ends, so the next ad can load while this
  // one is still counting down.
  loaded -= 1;
  SimulateAdLoad(AdReadyEvent::REWARDED_AD);
}

void VantroAds::DescribeFields(engine::Fields<VantroAds>& f) {
  f.Add("minAdWaitTime", &VantroAds::minAdWaitTime)
      .Add("maxAdWaitTime", &VantroAds::maxAdWaitTime)
      .Add("minInterstitialShowTime", &VantroAds::minInterstitialShowTime)
      .Add("maxInterstitialShowTime", &VantroAds::maxInterstitialShowTime)
      .Add("minRewardedShowTime", &VantroAds::minRewardedShowTime)
      .Add("maxRewardedShowTime", &VantroAds::maxRewardedShowTime)
      .Add("fakeInterstitialAd", &VantroAds::fakeInterstitialAd)
      .Add("fakeRewardedAd", &VantroAds::fakeRewardedAd);
}

}  // namespace Vantro::Keldra::Common::AdManagement
