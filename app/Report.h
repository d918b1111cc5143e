#pragma once
// The JSON summary written at exit with --report.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdCounts.h"
#include "app/Autoplayer.h"
#include "app/RunStats.h"

namespace digest::app {

struct UpgradeFacts {
  std::string name;
  int level = 0;
  int price = 0;  // of the next purchase
  bool maxed = false;
};

struct RunFacts {
  long frames = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
  double startupMilliseconds = 0;  // process start to the first game frame, splash hold not counted
  // The economy at the end of the run; none of it when the game screen never came up.
  std::optional<long long> money;        // the balance
  long long moneyAtStart = 0;            // the stored balance the run began with
  std::vector<UpgradeFacts> upgrades;    // in scene order
  std::vector<TrackStats> tracks;        // foods and payouts per track
  std::optional<PlayerEffects> effects;  // what reached the game, as its events tell
  std::optional<Autoplayer::Counts> autoplay;
  std::string adProvider;         // --ads
  std::optional<int> level;       // the running level number (0 = the first); none without a level loader
  std::optional<int> levelIndex;  // the database index of the level at the end; none as above
  LevelProgress levels;           // loads and recorded ends of the run
  std::optional<uint64_t> analyticsEventsWritten;  // rows in analytics.sqlite; none when none are kept
  ads::AdCounts ads;                               // what the providers did
};

nlohmann::json BuildReport(const RunFacts& facts);
// Writes atomically (temporary file, then rename); false with a log line on failure.
bool WriteReport(const std::string& path, const nlohmann::json& report);

}  // namespace digest::app
