/*
 * Runs one claim at a time from click to answer. OnButtonClick stops the bar and schedules
 * WatchRewarded, which numbers the request, emits it and starts a timeout. The ad callbacks, the
 * timeout, a throwing emit and OnDisable meet in Answer, which lets only the number held in
 * _pendingRequest through and then calls GiveReward or CancelReward. _waitingForReward covers the
 * whole span from the click, _pendingRequest only the part after the request.
 */
#include "game/rewarded/BonusBarUI.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/render/LegacyAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "framework/ads/AdProviders.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/AdEvents.h"

namespace Vantro::Game {

using Keldra::Common::RewardedRequestedEvent;
using Keldra::Common::EventBus::EventBus;

namespace {
using Click = engine::Delegate<void()>;
}  // namespace

void BonusBarUI::OnEnable() {
  if (engine::Button* b = button.Get()) {
    b->onClick.AddListener(Click::Bind<&BonusBarUI::OnButtonClick>(this));
    _listenedTo = b;
  } else {
    engine::Log::Error(
        fmt::format("BonusBarUI: '{}' has no button; the bonus cannot be claimed.", gameObject()->Name()));
  }
}

void BonusBarUI::OnDisable() {
  // Leaves the button that was really joined, even if `button` has been changed since OnEnable.
  if (engine::Button* b = _listenedTo.Get())
    b->onClick.RemoveListener(Click::Bind<&BonusBarUI::OnButtonClick>(this));
  _listenedTo.Reset();
  // A bar that goes away must not leave the whole UI without input.
  if (_waitingForReward) {
    CancelInvoke();
    // Zero means the delay after the click was still running. Answer ignores 0, so input has to be
    // restored directly.
    if (_pendingRequest != 0)
      Answer(_pendingRequest, false);
    else
      CancelReward();
  }
}

void BonusBarUI::OnDestroy() {
  if (engine::Button* b = _listenedTo.Get())
    b->onClick.RemoveListener(Click::Bind<&BonusBarUI::OnButtonClick>(this));
  if (_waitingForReward) CancelReward();
}

void BonusBarUI::OnButtonClick() {
  if (_waitingForReward) return;  // one claim at a time; input is off meanwhile anyway
  if (engine::LegacyAnimation* a = animation.Get()) a->Stop();
  if (engine::Text* label = multiplierLabel.Get()) label->SetText(fmt::format("x{0}", indicatedMultiplier));
  if (engine::LegacyAnimation* a = multiplierLabelAnimation.Get()) a->Play();
  Invoke("WatchRewarded", rewardedDelay);
  _waitingForReward = true;
  // Remembered because the current dispatcher may be a different one by the time the claim ends.
  _eventSystem = engine::EventSystem::current();
  if (engine::EventSystem* es = _eventSystem.Get()) es->SetEnabled(false);
}

void BonusBarUI::WatchRewarded() {
  if (_pendingRequest != 0) return;  // the request already made is still waiting for its answer
  // Observers listen to requests too; only a provider answers them.
  if (!Keldra::Common::AdManagement::AdProviders::IsAnyPresent()) {
    engine::Log::Warning(fmt::format("BonusBarUI: no rewarded ad provider is present; '{}' gives no bonus.",
                                     gameObject()->Name()));
    CancelReward();
    return;
  }
  // Numbers start at 1, since 0 means none pending. A late answer to request 1 that arrives while
  // 2 is pending fails the comparison in Answer and changes nothing.
  const uint64_t request = ++_lastRequest;
  _pendingRequest = request;
  // Providers may keep these callbacks after this bar is gone, and may answer more than once.
  engine::Ref<BonusBarUI> self(this);
  auto answer = [self, request](bool earned) {
    if (BonusBarUI* bar = self.Get()) bar->Answer(request, earned);
  };
  try {
    EventBus<RewardedRequestedEvent>::Emit(
        this, RewardedRequestedEvent([answer] { answer(true); }, [answer] { answer(false); },
                                     [answer](int code) {
                                       engine::Log::Warning(fmt::format(
                                           "BonusBarUI: the rewarded ad failed (code {}); no bonus.", code));
                                       answer(false);
                                     }));
  } catch (...) {
    Answer(request, false);  // input comes back before the error travels on
    throw;
  }
  // A provider may answer inside Emit. _pendingRequest is then 0 already, and a timeout started
  // now would wait for nothing.
  if (_pendingRequest == request) _timeout = StartCoroutine(GiveUpAfterTimeout(request));
}

engine::Coroutine BonusBarUI::GiveUpAfterTimeout(uint64_t request) {
  co_await engine::WaitForSecondsRealtime{rewardAnswerTimeout};
  if (_pendingRequest != request) co_return;
  engine::Log::Warning(
      fmt::format("BonusBarUI: no answer to the rewarded ad request of '{}' within {} s; no bonus.",
                  gameObject()->Name(), rewardAnswerTimeout));
  // Cleared before Answer, which would otherwise stop the very coroutine that is calling it.
  _timeout = {};
  Answer(request, false);
}

void BonusBarUI::Answer(uint64_t request, bool earned) {
  if (request == 0 || request != _pendingRequest) return;
  // Cleared before the outcome runs, so a second answer arriving during OnBonusDeserved is
  // dropped.
  _pendingRequest = 0;
  if (_timeout.IsValid()) StopCoroutine(std::exchange(_timeout, {}));
  if (earned)
    GiveReward();
  else
    CancelReward();
}

void BonusBarUI::GiveReward() {
  // The wait ends and input returns before the owner's callback runs, so the callback finds the
  // bar idle. It receives the multiplier as it stands now, not a copy taken at the click.
  _waitingForReward = false;
  if (engine::EventSystem* es = _eventSystem.Get()) es->SetEnabled(true);
  if (OnBonusDeserved) OnBonusDeserved(indicatedMultiplier);
}

void BonusBarUI::CancelReward() {
  _waitingForReward = false;
  if (engine::EventSystem* es = _eventSystem.Get()) es->SetEnabled(true);
}

void BonusBarUI::DescribeFields(engine::Fields<BonusBarUI>& f) {
  // The method's registered name has to match the string that OnButtonClick gives to Invoke.
  f.Add("button", &BonusBarUI::button)
      .Add("animation", &BonusBarUI::animation)
      .Add("multiplierLabel", &BonusBarUI::multiplierLabel)
      .Add("multiplierLabelAnimation", &BonusBarUI::multiplierLabelAnimation)
      .Add("indicatedMultiplier", &BonusBarUI::indicatedMultiplier)
      .Add("rewardedDelay", &BonusBarUI::rewardedDelay)
      .Method("WatchRewarded", &BonusBarUI::WatchRewarded);
}

}  // namespace Vantro::Game
