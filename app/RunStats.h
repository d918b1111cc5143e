#pragma once
// Counts what the tracks do during a run, from the game's own announcements on the event bus:
// foods added (FoodEatenEvent) and digested (SmallBowelFinishedEvent) per track, and payouts
// (ScoreIncreasedEvent) per track, told apart by the object of the sender. Listens from
// construction to destruction; construct it after the framework's bootstrap (the bus needs its
// configuration module). It also counts the player's effects that reach the game: tap boosts,
// purchases (the three upgrade events), rewarded-ad and interstitial requests and granted rewards;
// and the levels: each completed load and each recorded end (LevelCompletedEvent).
#include <map>
#include <string>
#include <vector>

namespace engine {
class Object;
}
struct AutoFastDigestionEvent;
struct DigestingSpeedUpgradeEvent;
struct DigestionSpeedUpEvent;
struct EnzymeScoreIncreaserUpgradeEvent;
struct FoodEatenEvent;
struct FoodSpawningSpeedUpgradeEvent;
struct SmallBowelFinishedEvent;
struct ScoreIncreasedEvent;
namespace Vantro::Keldra::Common {
struct InterstitialRequestedEvent;
struct RewardedRequestedEvent;
}  // namespace Vantro::Keldra::Common
namespace Vantro::Keldra::Common::LevelManagement::Events {
class LevelCompletedEvent;
class LevelLoadCompletedEvent;
}  // namespace Vantro::Keldra::Common::LevelManagement::Events

namespace digest::app {

struct TrackStats {
  std::string name;  // the name of the sender's object
  long foodsAdded = 0;
  long foodsDigested = 0;
  long payouts = 0;
  long long earned = 0;  // what the payouts added to the balance (a payout past its limit adds less)
};

struct PlayerEffects {
  long digestionSpeedUps = 0;  // background taps heard by the tracks
  long foodArrivalUpgrades = 0;
  long digestionSpeedUpgrades = 0;
  long enzymeUpgrades = 0;
  long rewardedRequests = 0;      // accepted offers asking for an ad
  long interstitialRequests = 0;  // the periodic requester's requests
  long autoFastDigestions = 0;    // rewards granted
};

// The levels of the run as the level management announced them.
struct LevelProgress {
  std::vector<int> loaded;  // database index of every completed load, in order (reloads too)
  long completed = 0;       // recorded ends with success
  long failed = 0;          // recorded ends without
};

class RunStats {
 public:
  RunStats();
  ~RunStats();
  RunStats(const RunStats&) = delete;
  RunStats& operator=(const RunStats&) = delete;

  // Tracks in the order they were first heard of.
  [[nodiscard]] std::vector<TrackStats> Tracks() const;
  [[nodiscard]] long Payouts() const;
  [[nodiscard]] long long Earned() const;
  [[nodiscard]] const PlayerEffects& Effects() const { return _effects; }
  [[nodiscard]] const LevelProgress& Levels() const { return _levels; }

 private:
  void ListenAll(bool add);
  TrackStats& For(engine::Object* sender);
  void OnFoodEaten(engine::Object* sender, FoodEatenEvent e);
  void OnFoodDigested(engine::Object* sender, SmallBowelFinishedEvent e);
  void OnScoreIncreased(engine::Object* sender, ScoreIncreasedEvent e);
  void OnDigestionSpeedUp(engine::Object* sender, DigestionSpeedUpEvent e);
  void OnFoodSpawningSpeedUpgrade(engine::Object* sender, FoodSpawningSpeedUpgradeEvent e);
  void OnDigestingSpeedUpgrade(engine::Object* sender, DigestingSpeedUpgradeEvent e);
  void OnEnzymeUpgrade(engine::Object* sender, EnzymeScoreIncreaserUpgradeEvent e);
  void OnRewardedRequested(engine::Object* sender, Vantro::Keldra::Common::RewardedRequestedEvent e);
  void OnInterstitialRequested(engine::Object* sender, Vantro::Keldra::Common::InterstitialRequestedEvent e);
  void OnAutoFastDigestion(engine::Object* sender, AutoFastDigestionEvent e);
  void OnLevelLoaded(engine::Object* sender,
                     Vantro::Keldra::Common::LevelManagement::Events::LevelLoadCompletedEvent e);
  void OnLevelCompleted(engine::Object* sender,
                        Vantro::Keldra::Common::LevelManagement::Events::LevelCompletedEvent e);

  std::vector<TrackStats> _tracks;
  std::map<std::string, size_t> _byName;
  PlayerEffects _effects;
  LevelProgress _levels;
};

}  // namespace digest::app
