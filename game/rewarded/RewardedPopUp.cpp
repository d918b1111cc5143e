/*
 * Carries an offer from activation to closing. Each activation refills the countdown, Update
 * drains it and hides the object at zero, and the buttons can hide it earlier. Only accepting
 * emits an ad request, and its success callback comes back to onRewardAccepted if the pop-up still
 * exists.
 */
#include "game/rewarded/RewardedPopUp.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/AdEvents.h"

using Vantro::Keldra::Common::RewardedRequestedEvent;
using Vantro::Keldra::Common::EventBus::EventBus;

namespace {
using Click = engine::Delegate<void()>;
}  // namespace

// The listeners are joined once and stay while the offer is hidden; only OnDestroy removes them.
// What must be fresh for each showing belongs in OnEnable instead.
void RewardedPopUp::Start() {
  if (engine::Button* accept = rewardedAcceptButton.Get()) {
    accept->onClick.AddListener(Click::Bind<&RewardedPopUp::OnRewardButtonClicked>(this));
    _acceptListenedTo = accept;
  } else {
    engine::Log::Error(
        fmt::format("RewardedPopUp: '{}' has no rewardedAcceptButton; the offer cannot be accepted.",
                    gameObject()->Name()));
  }
  if (engine::Button* reject = rewardedRejectButton.Get()) {
    reject->onClick.AddListener(Click::Bind<&RewardedPopUp::OnRewardRejectButtonClicked>(this));
    _rejectListenedTo = reject;
  }
}

void RewardedPopUp::OnEnable() {
  // Must come before ShowRemainingTime, which computes the fill from this counter.
  PopUpClosingCounter = PopUpClosingTime;
  if (engine::Image* image = timerImage.Get()) {
    image->SetColor(timerStartColor);
    ShowRemainingTime();  // no stale fill from the last showing before the first countdown frame
  }
}

void RewardedPopUp::Update() {
  PopUpClosingCounter -= engine::Time::DeltaTime();
  engine::Image* image = timerImage.Get();
  if (image) ShowRemainingTime();
  // With the default 10 seconds the colour changes halfway. A closing time of 5 or less turns the
  // image red in the first Update.
  if (PopUpClosingCounter <= kWarningSecondsLeft && image) image->SetColor(kWarningColor);
  if (PopUpClosingCounter <= 0 && gameObject()->activeSelf()) Hide();
}

void RewardedPopUp::OnDestroy() {
  if (engine::Button* accept = _acceptListenedTo.Get())
    accept->onClick.RemoveListener(Click::Bind<&RewardedPopUp::OnRewardButtonClicked>(this));
  if (engine::Button* reject = _rejectListenedTo.Get())
    reject->onClick.RemoveListener(Click::Bind<&RewardedPopUp::OnRewardRejectButtonClicked>(this));
}

// Uses timerImage without a test, so callers check it first. With 2.5 of 10 seconds left the fill
// is 0.25; a counter below zero gives 0, and a closing time of 0 is caught before the division.
void RewardedPopUp::ShowRemainingTime() {
  const float fill =
      PopUpClosingTime == 0 ? 0.0f : std::clamp(PopUpClosingCounter / PopUpClosingTime, 0.0f, 1.0f);
  timerImage->SetFillAmount(fill);
}

void RewardedPopUp::OnRewardButtonClicked() {
  // Providers keep the callback after the emit returns, possibly beyond this offer's lifetime.
  engine::Ref<RewardedPopUp> self(this);
  // The two empty callbacks are those for a cancelled and a failed ad: the offer keeps no state
  // that they would have to undo.
  EventBus<RewardedRequestedEvent>::Emit(this, RewardedRequestedEvent(
                                                   [self] {
                                                     if (RewardedPopUp* popUp = self.Get())
                                                       popUp->OnRewardedWatched();
                                                   },
                                                   {}, {}));
  // Closes without waiting for the ad. Hiding only deactivates the object, so a later success can
  // still reach it.
  Hide();
}

void RewardedPopUp::OnRewardRejectButtonClicked() {
  if (rewardedRejectButton) Hide();
}

void RewardedPopUp::OnRewardedWatched() {
  onRewardAccepted.Invoke();
}

void RewardedPopUp::Hide() {
  gameObject()->SetActive(false);
}

void RewardedPopUp::DescribeFields(engine::Fields<RewardedPopUp>& f) {
  f.Add("rewardedAcceptButton", &RewardedPopUp::rewardedAcceptButton)
      .Add("rewardedRejectButton", &RewardedPopUp::rewardedRejectButton)
      .Add("PopUpClosingTime", &RewardedPopUp::PopUpClosingTime)
      .Add("timerImage", &RewardedPopUp::timerImage)
      .Add("onRewardAccepted", &RewardedPopUp::onRewardAccepted)
      .Add("PopUpClosingCounter", &RewardedPopUp::PopUpClosingCounter)
      .Add("timerStartColor", &RewardedPopUp::timerStartColor);
}
