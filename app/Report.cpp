/*
 * Turns the facts gathered over a run into one JSON object and writes it to disk. BuildReport only
 * reads its argument and touches no file; it copies the run's figures, sums the per-track counts
 * into totals, and adds sections for events, ads and the autoplayer. WriteReport then saves the
 * finished object.
 */
#include "app/Report.h"

#include <filesystem>
#include <fstream>

#include "engine/data/AtomicFile.h"
#include "engine/log/Log.h"

namespace digest::app {

nlohmann::json BuildReport(const RunFacts& facts) {
  // An empty optional becomes null rather than 0, so a run that never had a balance differs from
  // one that ended with none. levelsLoaded is a list of level indices in load order, unlike the
  // two counts before it. With no wall time the frame rate is 0 instead of a division by zero.
  nlohmann::json report = {
      {"frames", facts.frames},
      {"gameSeconds", facts.gameSeconds},
      {"wallSeconds", facts.wallSeconds},
      {"framesPerWallSecond", facts.wallSeconds > 0 ? facts.frames / facts.wallSeconds : 0.0},
      {"startupMilliseconds", facts.startupMilliseconds},
      {"money", facts.money ? nlohmann::json(*facts.money) : nlohmann::json(nullptr)},
      {"moneyAtStart", facts.moneyAtStart},
      {"level", facts.level ? nlohmann::json(*facts.level) : nlohmann::json(nullptr)},
      {"levelIndex", facts.levelIndex ? nlohmann::json(*facts.levelIndex) : nlohmann::json(nullptr)},
      {"levelsCompleted", facts.levels.completed},
      {"levelsFailed", facts.levels.failed},
      {"levelsLoaded", facts.levels.loaded},
      {"analyticsEventsWritten", facts.analyticsEventsWritten ? nlohmann::json(*facts.analyticsEventsWritten)
                                                              : nlohmann::json(nullptr)},
  };
  // Starts as an explicit array because a default json value is null: a run without upgrades then
  // reports [] and readers can loop over it. The tracks and purchases below do the same.
  nlohmann::json upgrades = nlohmann::json::array();
  for (const UpgradeFacts& u : facts.upgrades)
    upgrades.push_back({{"name", u.name}, {"level", u.level}, {"price", u.price}, {"maxed", u.maxed}});
  report["upgrades"] = std::move(upgrades);
  nlohmann::json tracks = nlohmann::json::array();
  long payouts = 0, foodsAdded = 0, foodsDigested = 0;
  long long earned = 0;
  for (const TrackStats& t : facts.tracks) {
    // A braced list whose items are all pairs starting with a string becomes a JSON object, so
    // each track is one object with named fields.
    tracks.push_back({{"name", t.name},
                      {"foodsAdded", t.foodsAdded},
                      {"foodsDigested", t.foodsDigested},
                      {"payouts", t.payouts},
                      {"earned", t.earned}});
    payouts += t.payouts;
    foodsAdded += t.foodsAdded;
    foodsDigested += t.foodsDigested;
    // The totals come from the same rows as the list, so they always agree with it: tracks that
    // earned 30 and 50 give a moneyEarned of 80.
    earned += t.earned;
  }
  report["tracks"] = std::move(tracks);
  report["foodsAdded"] = foodsAdded;
  report["foodsDigested"] = foodsDigested;
  report["payouts"] = payouts;
  report["moneyEarned"] = earned;
  // Without effects the events key is left out altogether, while the ads section below is always
  // written and then shows its request counts as 0.
  if (facts.effects) {
    const PlayerEffects& e = *facts.effects;
    report["events"] = {{"digestionSpeedUps", e.digestionSpeedUps},
                        {"foodArrivalUpgrades", e.foodArrivalUpgrades},
                        {"digestionSpeedUpgrades", e.digestionSpeedUpgrades},
                        {"enzymeUpgrades", e.enzymeUpgrades},
                        {"rewardedRequests", e.rewardedRequests},
                        {"autoFastDigestions", e.autoFastDigestions}};
  }
  // Requests as the requesters sent them; outcomes as the providers told them.
  const PlayerEffects requests = facts.effects.value_or(PlayerEffects{});
  const ads::AdCounts& outcomes = facts.ads;
  report["ads"] = {{"provider", facts.adProvider},
                   {"interstitialsRequested", requests.interstitialRequests},
                   {"interstitialsShown", outcomes.interstitialsShown},
                   {"interstitialsFailed", outcomes.interstitialsFailed},
                   {"rewardedRequested", requests.rewardedRequests},
                   {"rewardedWatched", outcomes.rewardedWatched},
                   {"rewardedCancelled", outcomes.rewardedCancelled},
                   {"rewardedFailed", outcomes.rewardedFailed},
                   {"loadFailures", outcomes.loadFailures},
                   {"bannersShown", outcomes.bannersShown},
                   {"boostsGranted", requests.autoFastDigestions}};
  // The autoplay key exists only when the run had autoplayer counts.
  if (facts.autoplay) {
    const Autoplayer::Counts& a = *facts.autoplay;
    nlohmann::json purchases = nlohmann::json::array();
    for (const Autoplayer::Purchase& p : a.purchaseLog)
      purchases.push_back(
          {{"gameSeconds", p.gameSeconds}, {"upgrade", p.upgrade}, {"price", p.price}, {"cost", p.cost}});
    // Two similar names: upgradePresses is the counter a.purchases, while purchases is the list
    // built from purchaseLog.
    report["autoplay"] = {
        {"presses", a.presses},
        {"backgroundTaps", a.backgroundTaps},
        {"upgradePresses", a.purchases},
        {"offersAccepted", a.offersAccepted},
        {"adsClosed", a.adsClosed},
        {"earningsCollected", a.earningsCollected},
        {"completionsRequested", a.completionsRequested},
        {"levelStartedAt", a.levelStartedAt ? nlohmann::json(*a.levelStartedAt) : nlohmann::json(nullptr)},
        {"purchases", std::move(purchases)},
    };
  }
  return report;
}

bool WriteReport(const std::string& path, const nlohmann::json& report) {
  std::string error;
  // On failure the writer's message goes to the log and the caller gets only false.
  if (engine::WriteFileAtomically(path, report.dump(2) + "\n", error)) return true;
  engine::Log::Error("Report: " + error);
  return false;
}

}  // namespace digest::app
