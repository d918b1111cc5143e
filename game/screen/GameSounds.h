#pragma once
// The game's sound effects: a payout (ScoreIncreasedEvent, at most one every payoutInterval
// seconds, so a busy screen ticks instead of roaring), a purchase (any of the three upgrade
// events), a tap boost (DigestionSpeedUpEvent) and an offer (one of `offers` coming up). Sounds
// are assets synthesised at start; they reach whatever mixer a front-end has open (engine::Audio),
// so headless runs are silent. Key M toggles mute. Listens from OnEnable to OnDisable.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "framework/event_bus/EventSubscription.h"
#include "game/events/GameEvents.h"

namespace engine {
class GameObject;
class SynthSound;
}  // namespace engine

namespace Vantro::Game {

class GameSounds : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::SynthSound> payout;
  engine::Ref<engine::SynthSound> purchase;
  engine::Ref<engine::SynthSound> tapBoost;
  engine::Ref<engine::SynthSound> offer;
  std::vector<engine::Ref<engine::GameObject>> offers;  // pop-ups whose showing plays `offer`
  float payoutInterval = 0.07f;                         // seconds of real time between payout sounds

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  static void DescribeFields(engine::Fields<GameSounds>& f);

 private:
  void OnPayout(engine::Object* sender, ScoreIncreasedEvent e);
  void OnTapBoost(engine::Object* sender, DigestionSpeedUpEvent e);
  void OnFoodArrivalBought(engine::Object* sender, FoodSpawningSpeedUpgradeEvent e);
  void OnDigestionBought(engine::Object* sender, DigestingSpeedUpgradeEvent e);
  void OnEnzymeBought(engine::Object* sender, EnzymeScoreIncreaserUpgradeEvent e);
  static void PlayIfSet(const engine::Ref<engine::SynthSound>& sound);

  double _lastPayoutAt = -1e9;
  std::vector<bool> _offerShown;  // per entry of `offers`, as last seen
  Keldra::Common::EventBus::EventSubscription<ScoreIncreasedEvent> _onPayout{
      Keldra::Common::EventBus::EventListener<ScoreIncreasedEvent>::Bind<&GameSounds::OnPayout>(this)};
  Keldra::Common::EventBus::EventSubscription<DigestionSpeedUpEvent> _onTapBoost{
      Keldra::Common::EventBus::EventListener<DigestionSpeedUpEvent>::Bind<&GameSounds::OnTapBoost>(this)};
  Keldra::Common::EventBus::EventSubscription<FoodSpawningSpeedUpgradeEvent> _onFoodArrivalBought{
      Keldra::Common::EventBus::EventListener<FoodSpawningSpeedUpgradeEvent>::Bind<
          &GameSounds::OnFoodArrivalBought>(this)};
  Keldra::Common::EventBus::EventSubscription<DigestingSpeedUpgradeEvent> _onDigestionBought{
      Keldra::Common::EventBus::EventListener<DigestingSpeedUpgradeEvent>::Bind<
          &GameSounds::OnDigestionBought>(this)};
  Keldra::Common::EventBus::EventSubscription<EnzymeScoreIncreaserUpgradeEvent> _onEnzymeBought{
      Keldra::Common::EventBus::EventListener<EnzymeScoreIncreaserUpgradeEvent>::Bind<
          &GameSounds::OnEnzymeBought>(this)};
};

}  // namespace Vantro::Game
