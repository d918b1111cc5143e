/*
 * Turns live scene objects into plain values for callers that watch or play the game. ReadUpgrades
 * passes each cost label through ParseLabelNumber, so a reading carries both the price the button
 * holds and the one it displays. ScreenCentreOf yields a point in screen pixels, the same unit
 * ReachableAt takes to test whether a press there arrives.
 */
#include "app/GameReadout.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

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
  engine::FoundObjects<UpgradeButton> found;
  return ReadUpgrades(found);
}

std::vector<UpgradeReading> ReadUpgrades(engine::FoundObjects<UpgradeButton>& found) {
  std::vector<UpgradeReading> out;
  found.ForEach([&](UpgradeButton* b) {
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
    return true;
  });
  return out;
}

std::optional<int> ParseLabelNumber(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  size_t end = text.find_last_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  const char* first = text.data() + begin;
  const char* last = text.data() + end + 1;
  long long whole = 0;
  auto [ptr, ec] = std::from_chars(first, last, whole);
  // from_chars accepts a minus sign for a signed type, so negative amounts are refused here, along
  // with text that has no leading number or one too large.
  if (ec != std::errc() || whole < 0) return std::nullopt;
  // The short form: one decimal at most, then the suffix of a power of a thousand.
  int tenths = 0;
  // Takes exactly one digit after the point: "1.25K" leaves "5K", which matches no suffix below.
  if (ptr + 1 < last && *ptr == '.' && ptr[1] >= '0' && ptr[1] <= '9') {
    tenths = ptr[1] - '0';
    ptr += 2;
  }
  const std::string_view suffix(ptr, static_cast<size_t>(last - ptr));
  int power = -1;
  static constexpr std::string_view kUnits[] = {"", "K", "M", "B", "T"};
  for (int i = 0; i < 5; ++i)
    if (suffix == kUnits[i]) power = i;
  // Letter pairs continue after T, the fourth power: "aa" is 5, "ab" is 6 and "ba" is 5 + 26 = 31.
  if (suffix.size() == 2 && suffix[0] >= 'a' && suffix[0] <= 'z' && suffix[1] >= 'a' && suffix[1] <= 'z')
    power = 5 + (suffix[0] - 'a') * 26 + (suffix[1] - 'a');
  if (power < 0 || (power == 0 && tenths != 0)) return std::nullopt;  // "1.5" is no label's form
  const double value = (static_cast<double>(whole) + tenths / 10.0) * std::pow(1000.0, power);
  // Must precede the rounding and the cast, which could not hold a larger amount: 2.1B passes,
  // 2.2B does not.
  if (!(value <= static_cast<double>(INT_MAX))) return std::nullopt;
  return static_cast<int>(std::llround(value));
}

std::optional<engine::Vector2> ScreenCentreOf(const engine::GameObject& control) {
  auto* rect = control.GetComponent<engine::UiRect>();
  if (!rect) return std::nullopt;
  engine::Rect r = rect->ReferenceRect();
  engine::Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  // The rectangle is in reference units, so the result holds for the current screen size.
  return engine::UiScaler::FromScreen().ReferenceToScreen(centre);
}

bool ReachableAt(const engine::GameObject& control, engine::Vector2 screenPixels) {
  // Compares identity, so a handler on a parent or child of the control does not count.
  return engine::UiRouter::HandlerAt(screenPixels) == &control;
}

}  // namespace digest::app
