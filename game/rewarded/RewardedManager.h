#pragma once
// Offers the rewarded pop-ups in turn: one every rewardedShowTimeInterval seconds of game time, in
// list order, wrapping from the last to the first. The clock runs from the first start in every
// game state, whether or not an offer is open. An offer that falls due while a full-screen ad covers
// the screen (it holds the engine's pointer capture) waits until the ad is gone, and the next one
// comes an interval after it.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"

class RewardedPopUp;

class RewardedManager : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<RewardedPopUp>> rewardedList;  // the offers in showing order; must not be empty
  float rewardedShowTimeInterval = 60;                   // seconds between two offers
  float rewardedShowTimeCounter = 0;                     // seconds left until the next offer
  int rewardedIndex = 0;                                 // the next offer to show

  void Start() override;
  void Update() override;

  // The reward that data binds to each pop-up's onRewardAccepted: emits AutoFastDigestionEvent,
  // so every track runs fast for a while. The game's own code never calls it.
  void AutoFastDigestionSpeedRewarded();

  static void DescribeFields(engine::Fields<RewardedManager>& f);

 private:
  // Shows the offer at rewardedIndex (an offer still open goes on counting down) and moves on.
  void ShowRewardedPopUp();
};
