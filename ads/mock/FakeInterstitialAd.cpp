#include "ads/mock/FakeInterstitialAd.h"

#include <utility>

#include "ads/mock/FakeAdScreen.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"

bool FakeInterstitialAd::Display(int duration, std::function<void()> onEnd) {
  if (_showing) {
    // The ad on screen ends here: its requester hears the end it waits for.
    StopCoroutine(_countdown);
    _showing = false;
    if (auto displaced = std::exchange(_onEnd, nullptr)) displaced();
  }
  if (!fake_ad::ShowScreen("FakeInterstitialAd", *this)) return false;
  _onEnd = std::move(onEnd);
  _showing = true;
  const uint64_t display = ++_displays;
  engine::CoroutineHandle handle = StartCoroutine(Countdown(
      static_cast<float>(duration), fake_ad::CountdownStep(fakeTimeResolution, "FakeInterstitialAd", *this)));
  // A countdown of 0 s ends inside StartCoroutine, and its end callback may display the next ad.
  if (display == _displays) _countdown = handle;
  return true;
}

engine::Coroutine FakeInterstitialAd::Countdown(float duration, float step) {
  float remaining = duration;
  for (;;) {
    fake_ad::ShowSecondsLeft(countdownText.Get(), remaining);
    if (!(remaining > 0)) break;
    co_await engine::WaitForSeconds{step};
    remaining -= step;
  }
  _showing = false;
  gameObject()->SetActive(false);  // stops this routine once it returns; nothing below waits
  if (auto end = std::exchange(_onEnd, nullptr)) end();
}

void FakeInterstitialAd::DescribeFields(engine::Fields<FakeInterstitialAd>& f) {
  f.Add("fakeTimeResolution", &FakeInterstitialAd::fakeTimeResolution)
      .Add("countdownText", &FakeInterstitialAd::countdownText);
}
