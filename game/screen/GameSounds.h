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

namespace engine {
class GameObject;
class SynthSound;
}  // namespace engine

struct DigestingSpeedUpgradeEvent;
struct DigestionSpeedUpEvent;
struct EnzymeScoreIncreaserUpgradeEvent;
struct FoodSpawningSpeedUpgradeEvent;
struct ScoreIncreasedEvent;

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
};

}  // namespace Vantro::Game
