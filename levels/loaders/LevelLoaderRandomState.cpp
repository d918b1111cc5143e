/*
 * Carries the random generator's state through a preference entry as JSON text. The loader saves
 * the state from before an accepted random pick and restores it before the session's first random
 * pick, so the same draw comes out again.
 */
#include "levels/loaders/LevelLoaderRandomState.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/log/Log.h"

namespace Vantro::Keldra::Common::LevelManagement::Loaders {

void SaveRandomState(PlayerPrefsUtils::PlayerPrefsEntryString& entry, engine::Random::State state) {
  entry.SetValue(engine::Random::StateToJson(state).dump());
}

bool TryLoadRandomState(const PlayerPrefsUtils::PlayerPrefsEntryString& entry, std::string_view logPrefix) {
  // With nothing saved yet there is nothing to report, so no warning.
  if (!entry.HasValue()) return false;
  std::string error;
  std::optional<engine::Random::State> state =
      engine::Random::StateFromJson(entry.Value().value_or(""), &error);
  if (!state) {
    engine::Log::Warning(
        fmt::format("{0}: Ignoring the saved random state under \"{1}\": {2}. Drawing from the current "
                    "random state instead.",
                    logPrefix, entry.Key(), error));
    return false;
  }
  engine::Random::SetState(*state);
  return true;
}

}  // namespace Vantro::Keldra::Common::LevelManagement::Loaders
