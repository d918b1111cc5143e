#include "game/payout/SplineNumberSpawner.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/render/FloatingNumber.h"
#include "engine/render/Spline.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/event_bus/EventBus.h"
#include "game/events/GameEvents.h"
#include "game/save/StoredRange.h"

namespace {
using Vantro::Keldra::Common::EventBus::EventBus;
using Vantro::Keldra::Common::EventBus::EventListener;
}  // namespace

void SplineNumberSpawner::OnEnable() {
  _onEnzymeUpgrade.Enable();
}

void SplineNumberSpawner::OnDisable() {
  _onEnzymeUpgrade.Disable();
}

void SplineNumberSpawner::Start() {
  LoadScoreIncrease();
  const std::string& name = gameObject()->Name();
  if (!spline)
    engine::Log::ErrorF("SplineNumberSpawner '{}': spline is not set; payouts show at the object's position",
                        name);
  if (!popUpGoldText)
    engine::Log::ErrorF("SplineNumberSpawner '{}': popUpGoldText is not set; payouts are paid but not shown",
                        name);
}

void SplineNumberSpawner::SpawnNumberOn(float percentage, int number) {
  const engine::Spline* path = spline.Get();
  const engine::Vector3 position = path ? path->EvaluatePosition(percentage) : transform()->position();
  // Formatted on the stack: a payout must not allocate when nobody listens to the log.
  char line[128];
  auto end = fmt::format_to_n(line, sizeof line, "I have to spawn {} to ({:.2f}, {:.2f}, {:.2f})", number,
                              position.x, position.y, position.z);
  engine::Log::Info(std::string_view(line, std::min(end.size, sizeof line)));
  if (const engine::FloatingNumber* popUp = popUpGoldText.Get()) popUp->Spawn(position, scoreIncrease);
  EventBus<ScoreIncreasedEvent>::Emit(this, ScoreIncreasedEvent(scoreIncrease));
}

void SplineNumberSpawner::LoadScoreIncrease() {
  // A payout below 1 would take money at every checkpoint.
  scoreIncrease = Vantro::Game::ReadStoredIntInRange(
      kScoreIncreaseKey, scoreIncrease, std::min(scoreIncrease, 1), INT_MAX,
      fmt::format("SplineNumberSpawner '{}'", gameObject()->Name()));
}

void SplineNumberSpawner::SaveScoreIncrease() {
  engine::PlayerPrefs::SetInt(kScoreIncreaseKey, scoreIncrease);
}

void SplineNumberSpawner::OnEnzymeScoreIncreaserUpgraded(engine::Object*, EnzymeScoreIncreaserUpgradeEvent) {
  // Heard before Start (the spawner's level appeared in this frame): the stored payout is read
  // first, or the upgrade would overwrite it with 2.
  if (!HasStarted()) LoadScoreIncrease();
  if (scoreIncrease < INT_MAX) ++scoreIncrease;  // a stored payout at the top of the range stays there
  SaveScoreIncrease();
}

void SplineNumberSpawner::DescribeFields(engine::Fields<SplineNumberSpawner>& f) {
  f.Add("spline", &SplineNumberSpawner::spline).Add("popUpGoldText", &SplineNumberSpawner::popUpGoldText);
}
