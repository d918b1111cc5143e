#include "ads/mock/FakeRewardedAd.h"

#include <utility>

#include "ads/mock/FakeAdScreen.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"

bool FakeRewardedAd::Display(int duration, std::function<void()> watched, std::function<void()> refused) {
  if (IsShowing()) {
    // The ad on screen was not watched to its end: its requester hears the refusal.
    std::function<void()> displaced = std::exchange(onRefused, nullptr);
    onWatched = nullptr;
    HideScreen();
    if (displaced) displaced();
  }
  if (!fake_ad::ShowScreen("FakeRewardedAd", *this)) return false;
  onWatched = std::move(watched);
  onRefused = std::move(refused);
  _countdown = {};
  const uint64_t display = ++_displays;
  engine::CoroutineHandle handle = StartCoroutine(Countdown(
      static_cast<float>(duration), fake_ad::CountdownStep(fakeTimeResolution, "FakeRewardedAd", *this)));
  // A countdown of 0 s ends inside StartCoroutine, and its callback may display the next ad: only
  // a countdown still running for this display keeps its handle.
  if (display == _displays && IsShowing()) _countdown = handle;
  return true;
}

engine::Coroutine FakeRewardedAd::Countdown(float duration, float step) {
  float remaining = duration;
  for (;;) {
    fake_ad::ShowSecondsLeft(countdownText.Get(), remaining);
    if (!(remaining > 0)) break;
    co_await engine::WaitForSeconds{step};
    remaining -= step;
  }
  if (!gameObject()->activeSelf()) co_return;  // ended by a button meanwhile
  std::function<void()> watched = std::exchange(onWatched, nullptr);
  onRefused = nullptr;
  _countdown = {};
  gameObject()->SetActive(false);  // stops this routine once it returns; nothing below waits
  if (watched) watched();
}

void FakeRewardedAd::OnQuickWatchButtonClicked() {
  std::function<void()> watched = std::exchange(onWatched, nullptr);
  onRefused = nullptr;
  HideScreen();
  if (watched) watched();
}

void FakeRewardedAd::OnRefuseButtonClicked() {
  std::function<void()> refused = std::exchange(onRefused, nullptr);
  onWatched = nullptr;
  HideScreen();
  if (refused) refused();
}

void FakeRewardedAd::HideScreen() {
  gameObject()->SetActive(false);
  if (_countdown.IsValid()) StopCoroutine(std::exchange(_countdown, {}));
}

bool FakeRewardedAd::IsShowing() const {
  return gameObject()->activeSelf();
}

void FakeRewardedAd::DescribeFields(engine::Fields<FakeRewardedAd>& f) {
  f.Add("fakeTimeResolution", &FakeRewardedAd::fakeTimeResolution)
      .Add("countdownText", &FakeRewardedAd::countdownText)
      .Method("OnQuickWatchButtonClicked", &FakeRewardedAd::OnQuickWatchButtonClicked)
      .Method("OnRefuseButtonClicked", &FakeRewardedAd::OnRefuseButtonClicked);
}
