#include "app/GameReadout.h"

#include <charconv>

#include "engine/scene/Find.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRouter.h"
#include "engine/ui/UiScaler.h"
#include "game/score/ScoreManager.h"
#include "game/upgrades/UpgradeButton.h"

namespace digest::app {

std::optional<long long> ReadMoney() {
  // Found, never made: Instance() would create a score manager in a scene that has none.
  auto* score = engine::FindFirstObjectByType<Vantro::Game::ScoreManager>();
  if (!score) return std::nullopt;
  return score->ScoreCount();
}

std::vector<UpgradeReading> ReadUpgrades() {
  std::vector<UpgradeReading> out;
  for (UpgradeButton* b : engine::FindObjectsByType<UpgradeButton>()) {
    UpgradeReading r;
    r.name = b->upgradeName;
    r.level = b->upgradeLevel;
    r.price = b->upgradeCost;
    r.maxed = b->upgradeIsMaxed;
    if (b->upgradeButton) {
      r.button = b->upgradeButton.Get();
      r.interactable = r.button->IsInteractable();
    }
    if (b->upgradeCostText) r.labelPrice = ParseLabelNumber(b->upgradeCostText->text());
    out.push_back(std::move(r));
  }
  return out;
}

std::optional<int> ParseLabelNumber(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  size_t end = text.find_last_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  int value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end + 1;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

std::optional<engine::Vector2> ScreenCentreOf(const engine::GameObject& control) {
  auto* rect = control.GetComponent<engine::UiRect>();
  if (!rect) return std::nullopt;
  engine::Rect r = rect->ScreenRect();
  engine::Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  return engine::UiScaler::FromScreen().ReferenceToScreen(centre);
}

bool ReachableAt(const engine::GameObject& control, engine::Vector2 screenPixels) {
  return engine::UiRouter::HandlerAt(screenPixels) == &control;
}

}  // namespace digest::app
