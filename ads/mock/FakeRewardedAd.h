#pragma once
// The mock provider's full-screen rewarded ad. Display shows the screen (this component's object),
// keeps the two callbacks and counts down like the fake interstitial; when the countdown runs out
// while the screen is still shown the reward is given. The screen's buttons end the ad early:
// quick watch gives the reward at once, refuse gives none. Whichever comes first ends the ad, and
// at most one of the two callbacks runs for it.
//
// One ad at a time: an ad still on screen when Display is called again is refused first (its
// countdown stops and its refused callback runs), so no request is left without an answer.
#include <cstdint>
#include <functional>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/routine/Coroutine.h"

namespace engine {
class Text;
}

class FakeRewardedAd : public engine::MonoBehaviour {
 public:
  float fakeTimeResolution = 1;  // seconds per countdown step
  engine::Ref<engine::Text> countdownText;
  std::function<void()> onWatched;  // of the ad on screen; cleared once it or onRefused has run
  std::function<void()> onRefused;

  // False, with an error line and without keeping the callbacks, when the screen cannot be shown.
  bool Display(int duration, std::function<void()> onWatched, std::function<void()> onRefused);
  // Bound to the screen's buttons by data.
  void OnQuickWatchButtonClicked();
  void OnRefuseButtonClicked();
  // Hides the screen and stops the countdown; calls nothing.
  void HideScreen();
  [[nodiscard]] bool IsShowing() const;

  static void DescribeFields(engine::Fields<FakeRewardedAd>& f);

 private:
  engine::Coroutine Countdown(float duration, float step);

  engine::CoroutineHandle _countdown;  // the running countdown; invalid when none runs
  uint64_t _displays = 0;              // Display calls so far
};
