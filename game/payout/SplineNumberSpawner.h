#pragma once
// The payout of a track's checkpoints: shows the payout as a floating number at the food's place on
// the track's centre line and emits ScoreIncreasedEvent, which the score manager turns into money.
// The payout per checkpoint starts at 1, grows by 1 with every enzyme upgrade and is stored.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "framework/event_bus/EventSubscription.h"
#include "game/events/GameEvents.h"

namespace engine {
class FloatingNumber;
class Spline;
}  // namespace engine

struct EnzymeScoreIncreaserUpgradeEvent;

class SplineNumberSpawner : public engine::MonoBehaviour {
 public:
  static constexpr const char* kScoreIncreaseKey = "ScoreIncreaserUpgrade";

  engine::Ref<engine::Spline> spline;                 // parameterised 0..1 like the track's positions
  engine::Ref<engine::FloatingNumber> popUpGoldText;  // template of every pop-up
  int scoreIncrease = 1;                              // payout per checkpoint

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  // Pays `scoreIncrease` for a checkpoint passed at `percentage` of the track. `number` only goes
  // to the log.
  void SpawnNumberOn(float percentage, int number);

  static void DescribeFields(engine::Fields<SplineNumberSpawner>& f);

 private:
  void LoadScoreIncrease();
  void SaveScoreIncrease();
  void OnEnzymeScoreIncreaserUpgraded(engine::Object* sender, EnzymeScoreIncreaserUpgradeEvent e);

  Vantro::Keldra::Common::EventBus::EventSubscription<EnzymeScoreIncreaserUpgradeEvent> _onEnzymeUpgrade{
      Vantro::Keldra::Common::EventBus::EventListener<EnzymeScoreIncreaserUpgradeEvent>::Bind<
          &SplineNumberSpawner::OnEnzymeScoreIncreaserUpgraded>(this)};
};
