#pragma once
// The bonus bar: a click shows the offered multiplier, switches UI input off and, rewardedDelay
// seconds later, requests a rewarded ad. The bar then waits until the request is answered:
// watched gives the reward (OnBonusDeserved receives the multiplier), cancelled or failed gives
// none. Either way UI input comes back on, also when no ad provider is present (at once; mere
// observers of the requests do not count), when none answers within rewardAnswerTimeout real
// seconds, and when the bar is disabled while it waits.
// Only the first answer to a request counts; later ones are ignored.
#include <cstdint>
#include <functional>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/routine/Coroutine.h"

namespace engine {
class Button;
class EventSystem;
class LegacyAnimation;
class Text;
}  // namespace engine

namespace Vantro::Game {

class BonusBarUI : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::LegacyAnimation> animation;  // the bar's running animation
  engine::Ref<engine::Text> multiplierLabel;
  engine::Ref<engine::LegacyAnimation> multiplierLabelAnimation;  // played when the multiplier shows
  int indicatedMultiplier = 0;
  float rewardedDelay = 1;                   // seconds from the click to the ad request
  std::function<void(int)> OnBonusDeserved;  // set by the owner; receives indicatedMultiplier
  // Real seconds a request may go unanswered before the bar gives up (not stored with the scene).
  float rewardAnswerTimeout = 60;

  // From the click until the reward is given or cancelled: UI input is off meanwhile.
  [[nodiscard]] bool IsWaitingForReward() const { return _waitingForReward; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void DescribeFields(engine::Fields<BonusBarUI>& f);

 private:
  void OnButtonClick();
  // Reached through Invoke("WatchRewarded", rewardedDelay).
  void WatchRewarded();
  void GiveReward();
  void CancelReward();
  // Ends the wait for `request` once: the first answer wins, later answers are ignored.
  void Answer(uint64_t request, bool earned);
  engine::Coroutine GiveUpAfterTimeout(uint64_t request);

  engine::Ref<engine::EventSystem> _eventSystem;  // the dispatcher this bar switched off
  engine::Ref<engine::Button> _listenedTo;
  bool _waitingForReward = false;
  uint64_t _pendingRequest = 0;  // 0: no request waits for its answer
  uint64_t _lastRequest = 0;
  engine::CoroutineHandle _timeout;
};

}  // namespace Vantro::Game
