#pragma once
// The mock provider's full-screen interstitial: the component sits on the screen object, which is
// shown (activated) by Display and hidden (deactivated) when its countdown has run out. The
// countdown writes the seconds left to countdownText every fakeTimeResolution seconds of game
// time: a duration of 3 shows 3, 2, 1 and 0, then the screen closes and the end callback runs.
//
// One ad at a time: an ad still on screen when Display is called again is ended first (its
// countdown stops and its end callback runs), so no request is left without an answer.
#include <cstdint>
#include <functional>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/routine/Coroutine.h"

namespace engine {
class Text;
}

class FakeInterstitialAd : public engine::MonoBehaviour {
 public:
  float fakeTimeResolution = 1;  // seconds per countdown step
  engine::Ref<engine::Text> countdownText;

  // Shows the screen for `duration` seconds, then calls `onEnd` (if any). False, with an error
  // line and without keeping `onEnd`, when the screen cannot be shown (its parent is inactive).
  bool Display(int duration, std::function<void()> onEnd);
  // An ad is on screen and counting down.
  [[nodiscard]] bool IsShowing() const { return _showing; }

  static void DescribeFields(engine::Fields<FakeInterstitialAd>& f);

 private:
  engine::Coroutine Countdown(float duration, float step);

  std::function<void()> _onEnd;  // of the ad on screen
  engine::CoroutineHandle _countdown;
  uint64_t _displays = 0;  // Display calls so far
  bool _showing = false;
};
