/*
 * Counts game time down in Update and, at zero, activates the object of the next pop-up in the
 * list, then restarts the count. Closing an offer is left to the pop-up.
 * AutoFastDigestionSpeedRewarded stands apart from this cycle and touches neither clock nor index.
 */
#include "game/rewarded/RewardedManager.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "framework/event_bus/EventBus.h"
#include "game/events/GameEvents.h"
#include "game/rewarded/RewardedPopUp.h"

using Vantro::Keldra::Common::EventBus::EventBus;

void RewardedManager::Start() {
  // Overrides whatever the data stored for counter and index, so the first offer comes a full
  // interval after start.
  rewardedShowTimeCounter = rewardedShowTimeInterval;
  rewardedIndex = 0;
  if (rewardedList.empty())
    engine::Log::Error(fmt::format("RewardedManager: '{}' has an empty rewardedList; no offer will be shown.",
                                   gameObject()->Name()));
}

void RewardedManager::Update() {
  rewardedShowTimeCounter -= engine::Time::DeltaTime();
  if (rewardedShowTimeCounter <= 0) {
    // Never under a full-screen ad (it holds the pointer): the offer waits until the screen is free.
    if (engine::Input::PointerBlocked()) return;
    ShowRewardedPopUp();
    // Set, not added to: an overshoot to -0.3 still gives a full 60, so one long frame cannot
    // bring two offers in a row.
    rewardedShowTimeCounter = rewardedShowTimeInterval;
  }
}

void RewardedManager::ShowRewardedPopUp() {
  const int count = static_cast<int>(rewardedList.size());
  if (count == 0) return;  // reported once at start
  if (rewardedIndex < 0 || rewardedIndex >= count) rewardedIndex = 0;
  if (RewardedPopUp* popUp = rewardedList[static_cast<size_t>(rewardedIndex)].Get())
    popUp->gameObject()->SetActive(true);
  else
    engine::Log::Error(
        fmt::format("RewardedManager: offer {} of the rewardedList of '{}' is missing; skipped.",
                    rewardedIndex, gameObject()->Name()));
  // With three offers the index runs 0, 1, 2, 0. It also moves past a missing entry, which
  // therefore costs one interval and does not block the others.
  rewardedIndex = rewardedIndex + 1 == count ? 0 : rewardedIndex + 1;
}

void RewardedManager::AutoFastDigestionSpeedRewarded() {
  EventBus<AutoFastDigestionEvent>::Emit(this, AutoFastDigestionEvent{});
}

void RewardedManager::DescribeFields(engine::Fields<RewardedManager>& f) {
  f.Add("rewardedList", &RewardedManager::rewardedList)
      .Add("rewardedShowTimeInterval", &RewardedManager::rewardedShowTimeInterval)
      .Add("rewardedShowTimeCounter", &RewardedManager::rewardedShowTimeCounter)
      .Add("rewardedIndex", &RewardedManager::rewardedIndex)
      .Method("AutoFastDigestionSpeedRewarded", &RewardedManager::AutoFastDigestionSpeedRewarded);
}
