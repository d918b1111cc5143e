#pragma once
// The mock ad provider, for runs without the ad-mediation SDK. While enabled it hears both request
// events (and counts as a present ad provider) and answers them with its two fake full-screen ads.
// It simulates one load at a time per ad type: a load takes a random time from minAdWaitTime to
// maxAdWaitTime seconds of game time and ends with "Ad ready" in the log and an AdReadyEvent.
// Loads start at the first start and after every show, so each type has at most one ad loaded.
//
// Answers (the request contract): a request with nothing loaded fails at once with code 1; a
// shown interstitial ends when its countdown runs out; a shown rewarded ad is watched when its
// countdown runs out or on quick watch, and cancelled on refuse. A screen missing from the data
// fails the request with code 3 (display failed; a rewarded request then hears the cancel too) and
// keeps the loaded ad.
//
// Ad types index the arrays: 0 interstitial, 1 rewarded (the values of AdReadyEvent's constants).
// Disabling stops the loads under way; they start again when the provider is enabled again.
#include <array>

#include "ads/AdCounts.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/routine/Coroutine.h"

class FakeInterstitialAd;
class FakeRewardedAd;

namespace Vantro::Keldra::Common {
struct InterstitialRequestedEvent;
struct RewardedRequestedEvent;
}  // namespace Vantro::Keldra::Common

namespace Vantro::Keldra::Common::AdManagement {

class VantroAds : public engine::MonoBehaviour {
 public:
  static constexpr int NUM_AD_TYPES = 2;

  float minAdWaitTime = 10;  // seconds of the shortest simulated load
  float maxAdWaitTime = 15;
  int minInterstitialShowTime = 3;  // seconds; the length is drawn from [min, max)
  int maxInterstitialShowTime = 10;
  int minRewardedShowTime = 3;
  int maxRewardedShowTime = 15;
  std::array<int, NUM_AD_TYPES> numberOfLoadedAds{};  // loaded ads per type
  engine::Ref<FakeInterstitialAd> fakeInterstitialAd;
  engine::Ref<FakeRewardedAd> fakeRewardedAd;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  // Draws a load time and starts WaitAd with it.
  void SimulateAdLoad(int adType);
  engine::Coroutine WaitAd(float waitTime, int adType);
  void OnAdLoaded(int adType);

  // What this provider answered so far.
  [[nodiscard]] const ads::AdCounts& Counts() const { return _counts; }

  static void DescribeFields(engine::Fields<VantroAds>& f);

 private:
  void ShowInterstitialAd(engine::Object* sender, InterstitialRequestedEvent e);
  void ShowRewardedAd(engine::Object* sender, RewardedRequestedEvent e);
  [[nodiscard]] static bool IsAdType(int adType) { return adType >= 0 && adType < NUM_AD_TYPES; }

  std::array<bool, NUM_AD_TYPES> _loading{};  // a load of this type is under way or was cut short
  std::array<engine::CoroutineHandle, NUM_AD_TYPES> _loads{};
  ads::AdCounts _counts;
};

}  // namespace Vantro::Keldra::Common::AdManagement
