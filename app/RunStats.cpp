#include "app/RunStats.h"

#include <climits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/AdEvents.h"
#include "framework/events/LevelManagementEvents.h"
#include "game/events/GameEvents.h"
#include "game/score/ScoreManager.h"

namespace digest::app {
namespace {

using Vantro::Keldra::Common::InterstitialRequestedEvent;
using Vantro::Keldra::Common::RewardedRequestedEvent;
using Vantro::Keldra::Common::EventBus::EventBus;
using Vantro::Keldra::Common::EventBus::EventListener;
using Vantro::Keldra::Common::LevelManagement::Events::LevelCompletedEvent;
using Vantro::Keldra::Common::LevelManagement::Events::LevelLoadCompletedEvent;

// Adds (or, with add false, removes) one handler of the run's statistics.
template <typename TEvent, auto Handler>
void Listen(RunStats* stats, bool add) {
  auto listener = EventListener<TEvent>::template Bind<Handler>(stats);
  if (add)
    EventBus<TEvent>::AddListener(listener);
  else
    EventBus<TEvent>::RemoveListener(listener);
}

// The track an event came from: the object of the component that sent it. A track's payouts come
// from the number spawner on the track's own object, so both count for the same track.
std::string TrackName(engine::Object* sender) {
  if (auto* component = dynamic_cast<engine::Component*>(sender); component && component->gameObject())
    return component->gameObject()->Name();
  if (auto* object = dynamic_cast<engine::GameObject*>(sender)) return object->Name();
  return sender ? sender->Name() : std::string("(no sender)");
}

}  // namespace

RunStats::RunStats() {
  ListenAll(true);
}

RunStats::~RunStats() {
  ListenAll(false);
}

void RunStats::ListenAll(bool add) {
  Listen<FoodEatenEvent, &RunStats::OnFoodEaten>(this, add);
  Listen<SmallBowelFinishedEvent, &RunStats::OnFoodDigested>(this, add);
  Listen<ScoreIncreasedEvent, &RunStats::OnScoreIncreased>(this, add);
  Listen<DigestionSpeedUpEvent, &RunStats::OnDigestionSpeedUp>(this, add);
  Listen<FoodSpawningSpeedUpgradeEvent, &RunStats::OnFoodSpawningSpeedUpgrade>(this, add);
  Listen<DigestingSpeedUpgradeEvent, &RunStats::OnDigestingSpeedUpgrade>(this, add);
  Listen<EnzymeScoreIncreaserUpgradeEvent, &RunStats::OnEnzymeUpgrade>(this, add);
  Listen<RewardedRequestedEvent, &RunStats::OnRewardedRequested>(this, add);
  Listen<InterstitialRequestedEvent, &RunStats::OnInterstitialRequested>(this, add);
  Listen<AutoFastDigestionEvent, &RunStats::OnAutoFastDigestion>(this, add);
  Listen<LevelLoadCompletedEvent, &RunStats::OnLevelLoaded>(this, add);
  Listen<LevelCompletedEvent, &RunStats::OnLevelCompleted>(this, add);
}

std::vector<TrackStats> RunStats::Tracks() const {
  return _tracks;
}

long RunStats::Payouts() const {
  long n = 0;
  for (const TrackStats& t : _tracks) n += t.payouts;
  return n;
}

long long RunStats::Earned() const {
  long long n = 0;
  for (const TrackStats& t : _tracks) n += t.earned;
  return n;
}

TrackStats& RunStats::For(engine::Object* sender) {
  std::string name = TrackName(sender);
  auto [it, added] = _byName.try_emplace(name, _tracks.size());
  if (added) _tracks.push_back(TrackStats{name});
  return _tracks[it->second];
}

void RunStats::OnFoodEaten(engine::Object* sender, FoodEatenEvent) {
  ++For(sender).foodsAdded;
}

void RunStats::OnFoodDigested(engine::Object* sender, SmallBowelFinishedEvent) {
  ++For(sender).foodsDigested;
}

void RunStats::OnScoreIncreased(engine::Object* sender, ScoreIncreasedEvent e) {
  TrackStats& t = For(sender);
  ++t.payouts;
  // What the balance took of the payout: less at an end of its 32-bit range. The score manager has
  // credited it already (the bus calls the most recently added listener first, and the manager
  // starts listening when the game scene loads, after the statistics), so at an end its last change
  // is this payout's share.
  const int balance = engine::PlayerPrefs::GetInt(Vantro::Game::ScoreManager::kMoneyKey, 0);
  long long credited = e.scoreIncrease;
  if (balance == INT_MAX || balance == INT_MIN)
    if (engine::Ref<Vantro::Game::ScoreManager> scores = Vantro::Game::ScoreManager::Instance())
      credited = scores->LastChange();
  t.earned += credited;
}

void RunStats::OnDigestionSpeedUp(engine::Object*, DigestionSpeedUpEvent) {
  ++_effects.digestionSpeedUps;
}

void RunStats::OnFoodSpawningSpeedUpgrade(engine::Object*, FoodSpawningSpeedUpgradeEvent) {
  ++_effects.foodArrivalUpgrades;
}

void RunStats::OnDigestingSpeedUpgrade(engine::Object*, DigestingSpeedUpgradeEvent) {
  ++_effects.digestionSpeedUpgrades;
}

void RunStats::OnEnzymeUpgrade(engine::Object*, EnzymeScoreIncreaserUpgradeEvent) {
  ++_effects.enzymeUpgrades;
}

void RunStats::OnRewardedRequested(engine::Object*, RewardedRequestedEvent) {
  ++_effects.rewardedRequests;
}

void RunStats::OnInterstitialRequested(engine::Object*, InterstitialRequestedEvent) {
  ++_effects.interstitialRequests;
}

void RunStats::OnAutoFastDigestion(engine::Object*, AutoFastDigestionEvent) {
  ++_effects.autoFastDigestions;
}

void RunStats::OnLevelLoaded(engine::Object*, LevelLoadCompletedEvent e) {
  _levels.loaded.push_back(e.CurrentLevelIndexAfterLoad());
}

void RunStats::OnLevelCompleted(engine::Object*, LevelCompletedEvent e) {
  ++(e.IsSuccess() ? _levels.completed : _levels.failed);
}

}  // namespace digest::app
