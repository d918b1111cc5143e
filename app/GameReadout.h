#pragma once
// What the autoplayer, the report and the plot read of the running game: the balance, the upgrade
// buttons and where controls sit on the screen. Reading only; nothing here changes the game.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/FoundObjects.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class UpgradeButton;

namespace digest::app {

struct UpgradeReading {
  std::string name;  // the button's upgradeName
  int level = 0;
  int price = 0;  // the price of the next purchase as the button holds it
  bool maxed = false;
  bool interactable = false;         // the control takes clicks now
  std::optional<int> labelPrice;     // the price as its label shows it; none for "MAX" or no label
  engine::Button* button = nullptr;  // valid for this frame
};

// The balance of the score manager of the loaded scenes; none while there is no score manager.
[[nodiscard]] std::optional<long long> ReadMoney();
// Every active upgrade button of the loaded scenes, in scene order; a reader that looks often keeps
// the buttons found in `found`.
[[nodiscard]] std::vector<UpgradeReading> ReadUpgrades();
[[nodiscard]] std::vector<UpgradeReading> ReadUpgrades(engine::FoundObjects<UpgradeButton>& found);
// The amount a label shows: a whole number ("120", " 45 ") or a short form ("1.2K" is 1200, "2M");
// none for anything else, and for amounts beyond the 32-bit range.
[[nodiscard]] std::optional<int> ParseLabelNumber(const std::string& text);

// The centre of the control's layout rectangle in screen pixels (origin bottom-left, y up), laid out
// and scaled as the input router sees it; none when the object has no layout rectangle.
[[nodiscard]] std::optional<engine::Vector2> ScreenCentreOf(const engine::GameObject& control);
// True when a press at the control's centre would reach the control itself (nothing covers it).
[[nodiscard]] bool ReachableAt(const engine::GameObject& control, engine::Vector2 screenPixels);

}  // namespace digest::app
