/*
 * Adds up frame time in periodCounter, and Update emits a request once the counter has reached the
 * period and ScreenTaken finds nothing in the way.
 */
#include "ads/periodic/PeriodicInterstitalAdManager.h"

#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/AdEvents.h"

using Vantro::Keldra::Common::InterstitialRequestedEvent;
using Vantro::Keldra::Common::EventBus::EventBus;

void PeriodicInterstitalAdManager::Start() {
  // The first request comes firstRequestAfter seconds in; every later one a period after the last.
  periodCounter = firstRequestAfter > 0 ? interstitialAdPeriod - firstRequestAfter : 0;
}

void PeriodicInterstitalAdManager::Update() {
  periodCounter += engine::Time::DeltaTime();
  if (periodCounter < interstitialAdPeriod) [[likely]]
    return;
  // Returning before the reset keeps the request due, so it is tried again next frame.
  if (ScreenTaken()) return;
  periodCounter = 0;
  EventBus<InterstitialRequestedEvent>::Emit(this, InterstitialRequestedEvent({}, {}));
}

bool PeriodicInterstitalAdManager::ScreenTaken() const {
  if (engine::Input::PointerBlocked()) return true;
  // Entries that are unset or whose object is gone give null and hold nothing back.
  for (const engine::Ref<engine::GameObject>& object : waitWhileActive)
    if (const engine::GameObject* o = object.Get(); o && o->activeInHierarchy()) return true;
  return false;
}

void PeriodicInterstitalAdManager::DescribeFields(engine::Fields<PeriodicInterstitalAdManager>& f) {
  f.Add("interstitialAdPeriod", &PeriodicInterstitalAdManager::interstitialAdPeriod)
      .Add("firstRequestAfter", &PeriodicInterstitalAdManager::firstRequestAfter)
      .Add("waitWhileActive", &PeriodicInterstitalAdManager::waitWhileActive);
}
