/*
 * Ties the names used in stored data to members on three nested levels, from the module through
 * the shared settings to the offline earnings, so that loading fills the private _shared, which is
 * then read through Shared().
 */
#include "game/screen/GameConfig.h"

#include "engine/data/TypeRegistry.h"

namespace Vantro::Game::Core {

void OfflineEarningsSettings::DescribeFields(engine::Fields<OfflineEarningsSettings>& f) {
  f.Add("enabled", &OfflineEarningsSettings::enabled)
      .Add("capSeconds", &OfflineEarningsSettings::capSeconds)
      .Add("minimumSeconds", &OfflineEarningsSettings::minimumSeconds)
      .Add("share", &OfflineEarningsSettings::share);
}

void SharedConfiguration::DescribeFields(engine::Fields<SharedConfiguration>& f) {
  f.Add("offlineEarnings", &SharedConfiguration::offlineEarnings);
}

void GameConfig::DescribeFields(engine::Fields<GameConfig>& f) {
  f.Add("Shared", &GameConfig::_shared);
}

}  // namespace Vantro::Game::Core
