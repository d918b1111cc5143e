/*
 * Turns three calls without parameters into typed events on the EventBus, with this manager as
 * sender. The events are emitted empty, so the size of each upgrade is up to the receivers.
 * DescribeFields exposes the methods under string names, which scene bindings depend on.
 */
#include "game/upgrades/UpgradeManager.h"

#include "engine/data/TypeRegistry.h"
#include "framework/event_bus/EventBus.h"
#include "game/events/GameEvents.h"

using Vantro::Keldra::Common::EventBus::EventBus;

void UpgradeManager::FoodEating() {
  EventBus<FoodSpawningSpeedUpgradeEvent>::Emit(this, FoodSpawningSpeedUpgradeEvent{});
}

void UpgradeManager::DigestingSpeed() {
  EventBus<DigestingSpeedUpgradeEvent>::Emit(this, DigestingSpeedUpgradeEvent{});
}

void UpgradeManager::EnzymeScoreIncreaser() {
  EventBus<EnzymeScoreIncreaserUpgradeEvent>::Emit(this, EnzymeScoreIncreaserUpgradeEvent{});
}

void UpgradeManager::DescribeFields(engine::Fields<UpgradeManager>& f) {
  f.Method("FoodEating", &UpgradeManager::FoodEating)
      .Method("DigestingSpeed", &UpgradeManager::DigestingSpeed)
      .Method("EnzymeScoreIncreaser", &UpgradeManager::EnzymeScoreIncreaser);
}
