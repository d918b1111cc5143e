/*
 * Restores an upgrade's level and price from PlayerPrefs in Start, then lets each frame's Update
 * set whether the button can be clicked. OnButtonClick relies on that gate and checks only the
 * level, so the balance test lives in CheckButtonAvailability alone. A purchase changes level,
 * balance and price in memory, then stores level and price together. ShowCost writes the number
 * and the maxed branch of the frame check replaces it with the label "MAX".
 */
#include "game/upgrades/UpgradeButton.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/digestion/Bowel.h"
#include "game/payout/SplineNumberSpawner.h"
#include "game/save/StoredRange.h"
#include "game/score/SaturatingMath.h"
#include "game/score/ScoreManager.h"
#include "game/upgrades/UpgradeCost.h"
#include "utility/Utils.h"

using Vantro::Game::SaturatingNegate;
using Vantro::Game::ScoreManager;

void UpgradeButton::Start() {
  CheckConfiguration();
  if (engine::Button* button = upgradeButton.Get())
    button->onClick.AddListener(engine::Delegate<void()>::Bind<&UpgradeButton::OnButtonClick>(this));
  // A level runs from 1 to the maximum; a price never falls below 1 unless the start price does.
  const std::string owner = fmt::format("UpgradeButton '{}'", gameObject()->Name());
  // The upper bound is kept at 1 or more so the range stays valid when maxUpgradeLevel is left at
  // 0.
  upgradeLevel = Vantro::Game::ReadStoredIntInRange(upgradeName, 1, 1, std::max(1, maxUpgradeLevel), owner);
  upgradeCost =
      Vantro::Game::ReadStoredIntInRange(CostKey(), startCost, std::min(startCost, 1), INT_MAX, owner);
  // With a maximum of 0 or 1 the level 1 already meets it, so the button starts out maxed.
  upgradeIsMaxed = upgradeLevel >= maxUpgradeLevel;
  ShowCost();
}

void UpgradeButton::OnDestroy() {
  if (engine::Button* button = upgradeButton.Get())
    button->onClick.RemoveListener(engine::Delegate<void()>::Bind<&UpgradeButton::OnButtonClick>(this));
}

void UpgradeButton::Update() {
  CheckButtonAvailability();
}

void UpgradeButton::OnButtonClick() {
  // The balance is not tested here: the button is only clickable while it covers the price.
  if (upgradeLevel < maxUpgradeLevel) {
    // Listeners still see the old level and price, as both change only afterwards.
    onClickEvent.Invoke();  // the upgrade is applied before the click returns
    upgradeLevel += 1;
    // The payment must come before the price is raised: at price 5 and multiplier 1.5 the balance
    // loses 5 and the next price is 8. NextUpgradeCost can return INT_MIN, whose plain negation
    // would overflow, hence the saturating one.
    if (engine::Ref<ScoreManager> scores = ScoreManager::Instance())
      scores->ChangeScoreCount(SaturatingNegate(upgradeCost));
    upgradeCost = NextUpgradeCost(upgradeCost, costMultiplier);
    ShowCost();
    upgradeIsMaxed = upgradeLevel >= maxUpgradeLevel;
  }
  engine::PlayerPrefs::SetInt(upgradeName, upgradeLevel);
  engine::PlayerPrefs::SetInt(CostKey(), upgradeCost);
}

void UpgradeButton::CheckButtonAvailability() {
  if (!upgradeIsMaxed) {
    engine::Ref<ScoreManager> scores = ScoreManager::Instance();
    if (!scores) return;  // the application is quitting
    // An exact balance is enough: 50 against a price of 50 leaves the button active.
    if (scores->ScoreCount() < upgradeCost)
      MakePassive();
    else
      MakeActive();
    return;
  }
  MakePassive();
  // The comparison limits the write to the first frame after ShowCost put a number there.
  if (engine::Text* label = upgradeCostText.Get(); label && label->text() != kMaxedLabel)
    label->SetText(kMaxedLabel);
}

void UpgradeButton::MakeActive() {
  // The state is set only when it differs, since this runs every frame.
  if (engine::Button* button = upgradeButton.Get(); button && !button->interactable())
    button->SetInteractable(true);
}

void UpgradeButton::MakePassive() {
  if (engine::Button* button = upgradeButton.Get(); button && button->interactable())
    button->SetInteractable(false);
}

void UpgradeButton::ShowCost() {
  if (engine::Text* label = upgradeCostText.Get())
    label->SetText(Vantro::Keldra::Common::Utility::Utils::FormatNumber(upgradeCost));
}

// Configuration faults are reported, not repaired: the button still works as configured.
void UpgradeButton::CheckConfiguration() const {
  const std::string& name = gameObject()->Name();
  if (!upgradeButton)
    engine::Log::ErrorF("UpgradeButton '{}': upgradeButton is not set; it cannot be bought", name);
  if (!std::isfinite(costMultiplier))
    engine::Log::ErrorF("UpgradeButton '{}': costMultiplier is {}; the price will not change", name,
                        costMultiplier);
  static constexpr std::array<std::string_view, 4> kOtherKeys = {
      ScoreManager::kMoneyKey, Bowel::kDigestingSpeedKey, Bowel::kFoodSpawningSpeedKey,
      SplineNumberSpawner::kScoreIncreaseKey};
  // Each upgrade occupies two keys, so both the name and the name with "cost" appended are
  // compared with each key.
  for (std::string_view key : kOtherKeys)
    if (upgradeName == key || CostKey() == key)
      engine::Log::ErrorF(
          "UpgradeButton '{}': upgradeName \"{}\" shares the stored key \"{}\" with another value; "
          "the two would overwrite each other",
          name, upgradeName, key);
}

void UpgradeButton::DescribeFields(engine::Fields<UpgradeButton>& f) {
  f.Add("upgradeButton", &UpgradeButton::upgradeButton)
      .Add("upgradeCostText", &UpgradeButton::upgradeCostText)
      .Add("onClickEvent", &UpgradeButton::onClickEvent)
      .Add("upgradeName", &UpgradeButton::upgradeName)
      .Add("maxUpgradeLevel", &UpgradeButton::maxUpgradeLevel)
      .Add("startCost", &UpgradeButton::startCost)
      .Add("costMultiplier", &UpgradeButton::costMultiplier)
      .Add("animator", &UpgradeButton::animator);
}
