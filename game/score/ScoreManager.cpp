#include "game/score/ScoreManager.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/event_bus/EventBus.h"
#include "game/events/GameEvents.h"
#include "game/score/SaturatingMath.h"
#include "game/screen/UiManager.h"
#include "utility/Utils.h"

namespace Vantro::Game {

namespace {
using Vantro::Keldra::Common::EventBus::EventBus;
using Vantro::Keldra::Common::EventBus::EventListener;
}  // namespace

void ScoreManager::OnEnable() {
  _onScoreIncreased.Enable();
}

void ScoreManager::OnDisable() {
  _onScoreIncreased.Disable();
}

void ScoreManager::OnDestroy() {
  _punch.Kill();
}

void ScoreManager::Start() {
  LoadBalance();
  ShowBalance();
}

void ScoreManager::LoadBalance() {
  if (engine::PlayerPrefs::HasKey(kMoneyKey)) scoreCount = engine::PlayerPrefs::GetInt(kMoneyKey, scoreCount);
}

void ScoreManager::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::W)) ChangeScoreCount(kDebugGain);
}

void ScoreManager::ChangeScoreCount(int gain) {
  // A change that comes before Start (a manager made on demand, or one that appeared in this frame)
  // starts from the stored balance: from 0 it would overwrite the stored money.
  if (!HasStarted()) LoadBalance();
  const long long before = scoreCount;
  scoreCount = SaturatingAdd(scoreCount, gain);
  _lastChange = scoreCount - before;
  ShowBalance();
  engine::PlayerPrefs::SetInt(kMoneyKey, scoreCount);
}

void ScoreManager::OnScoreIncreased(engine::Object*, ScoreIncreasedEvent e) {
  ChangeScoreCount(e.scoreIncrease);
}

void ScoreManager::ShowBalance() const {
  engine::Ref<UiManager> screen = UiManager::Instance();
  if (!screen) return;  // the application is quitting
  if (engine::Text* label = screen->ScoreCounter().Get()) {
    // Short ("12.5K"), so it reads at a glance; it stays in the string's inline buffer. A balance
    // below zero (a damaged save) shows as the debt it is, not as 0.
    using Vantro::Keldra::Common::Utility::Utils;
    label->SetText(scoreCount < 0 ? "-" + Utils::FormatNumber(-static_cast<double>(scoreCount))
                                  : Utils::FormatNumber(scoreCount));
  }
}

void ScoreManager::PunchScaleScorePanel() {
  if (isPlaying && _punch) return;  // a punch killed from outside (Tweens::KillAll) counts as over
  isPlaying = true;
  // Through a checked reference: if the panel goes away mid-punch the tween stops instead of
  // writing to it.
  engine::Ref<engine::Transform> panel(transform());
  _punch = engine::Tweens::Punch([panel] { return panel->localScale(); },
                                 [panel](engine::Vector3 scale) { panel->SetLocalScale(scale); },
                                 panel->localScale() * 0.125f, 0.5f, 10, 1.0f)
               .OnComplete([this] { isPlaying = false; });
}

}  // namespace Vantro::Game
