#pragma once
// The money balance. Every payout (ScoreIncreasedEvent) and every purchase changes it; each change
// is shown in the game screen's score counter (in the short form, Utils::FormatNumber) and stored under
// "Money" at once. The balance stays
// inside the 32-bit range: a change that would pass an end stops at it.
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "framework/event_bus/EventSubscription.h"
#include "framework/singletons/SceneSingleton.h"
#include "game/events/GameEvents.h"

namespace Vantro::Game {

class ScoreManager : public Vantro::Keldra::Common::SceneSingleton<ScoreManager> {
 public:
  static constexpr const char* kMoneyKey = "Money";
  static constexpr int kDebugGain = 1000;  // key W

  int scoreCount = 0;      // the balance; 0 until loaded
  bool isPlaying = false;  // the score panel's punch is running

  // Plain access: setting neither stores the balance nor updates the label.
  [[nodiscard]] int ScoreCount() const { return scoreCount; }
  void SetScoreCount(int value) { scoreCount = value; }

  // Adds `gain` (negative to spend), shows the new balance and stores it.
  void ChangeScoreCount(int gain);
  // How far the last ChangeScoreCount moved the balance: its gain, or less when the balance stopped
  // at an end of its range.
  [[nodiscard]] long long LastChange() const { return _lastChange; }
  // Punches the scale of the score panel; ignored while a punch is running.
  void PunchScaleScorePanel();

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnScoreIncreased(engine::Object* sender, ScoreIncreasedEvent e);
  void ShowBalance() const;
  void LoadBalance();

  Vantro::Keldra::Common::EventBus::EventSubscription<ScoreIncreasedEvent> _onScoreIncreased{
      Vantro::Keldra::Common::EventBus::EventListener<ScoreIncreasedEvent>::Bind<
          &ScoreManager::OnScoreIncreased>(this)};
  engine::TweenHandle _punch;
  long long _lastChange = 0;
};

}  // namespace Vantro::Game
