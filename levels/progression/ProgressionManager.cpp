/*
 * Turns the report that a level ended into session flags, stored progression and an event.
 * InitSecondPass subscribes to completed loads, and each such load reopens reporting by clearing
 * the handled flag that HandleLevelComplete sets. Level indices and the level count are not kept
 * here: they are asked from the locator's active loader and database at every call.
 */
#include "levels/progression/ProgressionManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "framework/core/PlayerPrefsGateway.h"
#include "framework/event_bus/EventBus.h"
#include "levels/progression/LevelServiceLocator.h"

namespace Vantro::Keldra::Common::LevelManagement {
namespace {

using CompletedLoadBus = EventBus::EventBus<Events::LevelLoadCompletedEvent>;

// Builds the listener from the same method and target each time, so the one made in the destructor
// can match the one that was added.
EventBus::EventListener<Events::LevelLoadCompletedEvent> LoadCompleteListener(ProgressionManager* manager) {
  return EventBus::EventListener<Events::LevelLoadCompletedEvent>::Bind<
      &ProgressionManager::OnLevelLoadComplete>(manager);
}

}  // namespace

ProgressionManager::~ProgressionManager() {
  // Straight off the list, without the bus's logging: that needs the bus configuration module,
  // which may already be gone when this manager is destroyed.
  if (_listening) std::erase(CompletedLoadBus::Listeners, LoadCompleteListener(this));
}

PlayerPrefsUtils::PlayerPrefsEntryInt& ProgressionManager::LastSuccessfulLevelIndex() {
  return Core::PlayerPrefsGateway::LevelManagement::LastSuccessfulLevelIndex();
}

PlayerPrefsUtils::PlayerPrefsEntryBool& ProgressionManager::DidCompleteAtLeastOnce() {
  return Core::PlayerPrefsGateway::LevelManagement::DidCompleteAtLeastOnce();
}

PlayerPrefsUtils::PlayerPrefsEntryInt& ProgressionManager::LastSuccessfulVirtualLevelIndex() {
  return Core::PlayerPrefsGateway::LevelManagement::LastSuccessfulVirtualLevelIndex();
}

// Asks whether entries exist, not what they hold: a stored index of 0 or a stored false also
// counts as progression.
bool ProgressionManager::HasAnyProgressionData() {
  return LastSuccessfulLevelIndex().HasValue() || DidCompleteAtLeastOnce().HasValue();
}

int ProgressionManager::CurrentLevelIndex() {
  return LevelServiceLocator::Instance().RequireActiveLoader().CurrentLevelIndex();
}

int ProgressionManager::VirtualCurrentLevelIndex() {
  return LevelServiceLocator::Instance().RequireActiveLoader().VirtualCurrentLevelIndex();
}

int ProgressionManager::LevelCount() {
  return LevelServiceLocator::Instance().RequireActiveDatabase().LevelCount();
}

void ProgressionManager::Init() {
  SingletonModule<ProgressionManager>::Init();
  LevelServiceLocator::Instance().RegisterActiveProgressionManager(*this);
}

void ProgressionManager::InitSecondPass() {
  SingletonModule<ProgressionManager>::InitSecondPass();
  CompletedLoadBus::AddListener(LoadCompleteListener(this));
  // Set only after the listener is on the bus; a manager destroyed before its second pass has
  // nothing to remove.
  _listening = true;
}

void ProgressionManager::OnLevelLoadComplete(engine::Object*, Events::LevelLoadCompletedEvent) {
  _didHandleCompleteForCurrentLevel = false;
}

void ProgressionManager::HandleLevelComplete(bool isSuccess, int score, std::optional<int> levelIndexOverride,
                                             std::optional<int> virtualLevelIndexOverride,
                                             std::optional<bool> canPerformSafetyChecks,
                                             bool canSetDidHandleCompleteForCurrentLevel,
                                             bool canSetLastSuccessfulLevelIndex,
                                             bool canSetLastSuccessfulVirtualLevelIndex,
                                             bool canSetDidCompleteAtLeastOnce,
                                             bool canSetWasLatestCompleteASuccess) {
  // Inside the editor a developer may report ends freely; everywhere else the checks run.
  bool performChecks = canPerformSafetyChecks.value_or(!engine::Application::IsEditor());
  if (performChecks) {
    if (!LevelServiceLocator::Instance().RequireActiveLoader().HasFirstLevelOfTheSessionLoaded()) {
      engine::Log::Error("ProgressionManager: Cannot handle level complete, no levels are loaded yet!");
      return;
    }
    if (_didHandleCompleteForCurrentLevel) {
      engine::Log::Warning(fmt::format("{0}: Complete of level {1} already handled! Ignoring.",
                                       "ProgressionManager", CurrentLevelIndex()));
      return;
    }
  }

  if (canSetWasLatestCompleteASuccess) _wasLatestCompleteASuccess = isSuccess;

  // Read even when both overrides are given, and value_or evaluates its argument regardless, so a
  // registered loader is needed with the checks off too.
  int currentLevelIndex = CurrentLevelIndex();
  int levelIndex = levelIndexOverride.value_or(currentLevelIndex);
  int virtualIndex = virtualLevelIndexOverride.value_or(VirtualCurrentLevelIndex());

  // A report for another index than the loaded one leaves the loaded level's flag alone.
  if (canSetDidHandleCompleteForCurrentLevel && levelIndex == currentLevelIndex)
    _didHandleCompleteForCurrentLevel = true;

  // A failure leaves the stored progression as it was; only the session flags and the event record
  // it.
  if (isSuccess) {
    // Keeps the latest success, not the highest: winning level 5 and then level 2 leaves 2 stored.
    if (canSetLastSuccessfulLevelIndex) LastSuccessfulLevelIndex().SetValue(levelIndex);
    if (canSetLastSuccessfulVirtualLevelIndex) LastSuccessfulVirtualLevelIndex().SetValue(virtualIndex);
    // The last index is the count minus one: with 10 levels, a success at index 9 sets the flag
    // and one at index 8 does not. Nothing here sets it back to false, and the database is asked
    // only when the conditions before it hold.
    if (canSetDidCompleteAtLeastOnce && levelIndex == LevelCount() - 1)
      DidCompleteAtLeastOnce().SetValue(true);
  }

  // Emitted last, so listeners already see the updated flags and stored values; the event goes out
  // whichever canSet arguments are false.
  EventBus::EventBus<Events::LevelCompletedEvent>::Emit(
      this, Events::LevelCompletedEvent(levelIndex, virtualIndex, isSuccess, score));
}

}  // namespace Vantro::Keldra::Common::LevelManagement
