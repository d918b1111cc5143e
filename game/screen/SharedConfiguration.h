#pragma once
// Settings the game shares between its parts, kept in the GameConfig module's stored data.
#include "engine/data/FieldsFwd.h"

namespace Vantro::Game::Core {

// What the tracks earn while the game is closed (OfflineEarnings). Off unless the stored data
// switches it on; the shipped GameConfig does.
struct OfflineEarningsSettings {
  bool enabled = false;
  float capSeconds = 7200;    // at most this long away is paid: two hours
  float minimumSeconds = 60;  // a shorter absence pays nothing and shows no panel
  float share = 1;            // of what the tracks would have earned, 0..1

  static void DescribeFields(engine::Fields<OfflineEarningsSettings>& f);
};

struct SharedConfiguration {
  OfflineEarningsSettings offlineEarnings;

  static void DescribeFields(engine::Fields<SharedConfiguration>& f);
};

}  // namespace Vantro::Game::Core
