/*
 * Turns the game flow's level events into analytics events. While the component is enabled, its
 * two subscriptions pass level starts and level ends to the handlers. Each handler asks
 * GetLevelName for the name, turns the zero-based index into a one-based number, sends the event
 * through sdk::Services and then logs the same values.
 */
#include "analytics/integrations/FirebaseAnalyticsIntegration.h"

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <vector>

#include "engine/log/Log.h"
#include "levels/progression/LevelServiceLocator.h"
#include "sdk/Services.h"
#include "sdk/services/Analytics.h"

namespace WaveloSDK {

using Vantro::Keldra::Common::LevelManagement::LevelServiceLocator;
using Vantro::Keldra::Common::LevelManagement::Databases::ILevelDatabase;

void FirebaseAnalyticsIntegration::OnEnable() {
  // The subscriptions were bound to this object by their member initialisers, so enabling only has
  // to switch them on.
  _onLevelStart.Enable();
  _onLevelCompleted.Enable();
}

void FirebaseAnalyticsIntegration::OnDisable() {
  _onLevelStart.Disable();
  _onLevelCompleted.Disable();
}

std::string FirebaseAnalyticsIntegration::GetLevelName(int levelIndex) const {
  // The report must not break the game flow that emitted the level event (the listeners after
  // this one would miss it), so every way of not finding the level ends in an empty name.
  ILevelDatabase* database = nullptr;
  try {
    database = LevelServiceLocator::Instance().ActiveDatabase();
  } catch (const std::exception& e) {
    engine::Log::Warning(fmt::format(
        "FirebaseAnalyticsIntegration: no level database to name level index {} ({}); reporting it "
        "without a name.",
        levelIndex, e.what()));
    return {};
  }
  // Separate from the exception above: here the locator answered but has no database active.
  if (!database) {
    engine::Log::Warning(fmt::format(
        "FirebaseAnalyticsIntegration: the level service locator has no active level database to name "
        "level index {}; reporting it without a name.",
        levelIndex));
    return {};
  }
  const int count = database->LevelCount();
  // Checked before Item is called. With 10 levels, indexes 0 to 9 pass and 10 is reported as
  // outside 0..9; an empty database rejects every index and prints 0..-1.
  if (levelIndex < 0 || levelIndex >= count) {
    engine::Log::Warning(fmt::format(
        "FirebaseAnalyticsIntegration: level index {} is outside the active level database (0..{}); "
        "reporting it without a name.",
        levelIndex, count - 1));
    return {};
  }
  // An index in range can still raise while its level is read, so this step has its own catch and
  // its own warning.
  try {
    return database->Item(levelIndex).Name();
  } catch (const std::exception& e) {
    engine::Log::Warning(fmt::format(
        "FirebaseAnalyticsIntegration: the level at index {} could not be read ({}); reporting it "
        "without a name.",
        levelIndex, e.what()));
    return {};
  }
}

void FirebaseAnalyticsIntegration::OnLevelStart(engine::Object*, LevelStartEvent e) {
  const std::string_view eventName = sdk::AnalyticsNames::EventLevelStart;
  const std::string levelName = GetLevelName(e.LevelIndex);
  // Widened to 64 bits before the addition, so index 0 becomes level 1 and the largest int does
  // not overflow. An index of -1 still goes out, as level 0 with an empty name.
  const int64_t level = int64_t{e.LevelIndex} + 1;
  sdk::Services::Analytics().LogEvent(
      eventName, {sdk::AnalyticsParameter(std::string(sdk::AnalyticsNames::ParameterLevel), level),
                  sdk::AnalyticsParameter(std::string(sdk::AnalyticsNames::ParameterLevelName), levelName)});
  engine::Log::Info("FirebaseAnalyticsIntegration " +
                    fmt::format("{0} event, level:{1}, levelName:{2}", eventName, level, levelName));
}

// Runs for won and lost levels alike; the event name is the same for both, and only the success
// parameter tells them apart.
void FirebaseAnalyticsIntegration::OnLevelLevelCompleted(engine::Object*, LevelCompletedEvent e) {
  const std::string_view eventName = sdk::AnalyticsNames::EventLevelEnd;
  const std::string levelName = GetLevelName(e.LevelIndex());
  const int64_t level = int64_t{e.LevelIndex()} + 1;
  // Sent as text, so reports that filter on this parameter depend on the exact spelling and
  // capitals.
  const char* success = e.IsSuccess() ? "True" : "False";
  sdk::Services::Analytics().LogEvent(
      eventName, {sdk::AnalyticsParameter(std::string(sdk::AnalyticsNames::ParameterLevel), level),
                  sdk::AnalyticsParameter(std::string(sdk::AnalyticsNames::ParameterLevelName), levelName),
                  sdk::AnalyticsParameter(std::string(IsSuccessParameter), success)});
  engine::Log::Info(
      "FirebaseAnalyticsIntegration " +
      fmt::format("{0} event, level:{1}, levelName:{2}, success:{3}", eventName, level, levelName, success));
}

}  // namespace WaveloSDK
