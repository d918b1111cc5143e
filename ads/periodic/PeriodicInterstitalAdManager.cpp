#include "ads/periodic/PeriodicInterstitalAdManager.h"

#include "engine/data/TypeRegistry.h"
#include "engine/time/Time.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/AdEvents.h"

using Vantro::Keldra::Common::InterstitialRequestedEvent;
using Vantro::Keldra::Common::EventBus::EventBus;

void PeriodicInterstitalAdManager::Start() {
  periodCounter = 0;
}

void PeriodicInterstitalAdManager::Update() {
  periodCounter += engine::Time::DeltaTime();
  if (periodCounter < interstitialAdPeriod) [[likely]]
    return;
  periodCounter = 0;
  EventBus<InterstitialRequestedEvent>::Emit(this, InterstitialRequestedEvent({}, {}));
}

void PeriodicInterstitalAdManager::DescribeFields(engine::Fields<PeriodicInterstitalAdManager>& f) {
  f.Add("interstitialAdPeriod", &PeriodicInterstitalAdManager::interstitialAdPeriod);
}
