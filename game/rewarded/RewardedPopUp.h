#pragma once
// One rewarded offer, shown and hidden as a whole (its object's active flag). While shown it counts
// down PopUpClosingTime seconds on its timer image, which turns red in the last five seconds, and
// closes itself when the time is up. Accepting requests a rewarded ad and closes the offer; once
// the ad has been watched, onRewardAccepted runs (data binds it to the rewarded manager's reward),
// possibly long after the offer closed. A cancelled or failed ad changes nothing.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"
#include "engine/signal/CallbackList.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class RewardedPopUp : public engine::MonoBehaviour {
 public:
  static constexpr float kWarningSecondsLeft = 5;  // the timer turns red from here on
  static constexpr engine::Color kWarningColor{1, 0, 0, 1};

  engine::Ref<engine::Button> rewardedAcceptButton;
  engine::Ref<engine::Button> rewardedRejectButton;  // optional
  float PopUpClosingTime = 10;                       // seconds the offer stays open
  engine::Ref<engine::Image> timerImage;             // optional countdown display
  engine::CallbackList onRewardAccepted;             // the reward, run once the ad has been watched
  float PopUpClosingCounter = 0;                     // seconds left
  engine::Color timerStartColor{0.3432936f, 0.9433962f, 0.1646493f, 1};

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  static void DescribeFields(engine::Fields<RewardedPopUp>& f);

 private:
  void OnRewardButtonClicked();
  void OnRewardRejectButtonClicked();
  void OnRewardedWatched();
  void ShowRemainingTime();
  void Hide();

  // The buttons this offer listens to, so it can leave them when destroyed before them.
  engine::Ref<engine::Button> _acceptListenedTo;
  engine::Ref<engine::Button> _rejectListenedTo;
};
