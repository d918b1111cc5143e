#pragma once
// Turns the ad request events into calls of the publisher SDK facade. While enabled it listens for
// InterstitialRequestedEvent, then RewardedRequestedEvent (removed in the same order when disabled),
// and counts as a present ad provider. An interstitial request goes to the facade with its two
// callbacks and bypassCooldown false; a rewarded request with its three callbacks. The sender is
// not looked at. Without a facade (while the application quits) the request is answered "no ad".
#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"

namespace Vantro::Keldra::Common {
struct InterstitialRequestedEvent;
struct RewardedRequestedEvent;
}  // namespace Vantro::Keldra::Common

namespace WaveloSDK {

class AdScenarioHandler : public engine::MonoBehaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnInterstitialRequested(engine::Object* sender, Vantro::Keldra::Common::InterstitialRequestedEvent e);
  void OnRewardedRequested(engine::Object* sender, Vantro::Keldra::Common::RewardedRequestedEvent e);
};

}  // namespace WaveloSDK
