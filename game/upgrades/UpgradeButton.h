#pragma once
// One upgrade on the game screen: a button that is clickable only while the balance covers the
// price, and on a purchase runs its configured action (an UpgradeManager operation), pays, and
// raises its level and price. Level and price are stored under `upgradeName` and
// `upgradeName` + "cost". Looks, decided every frame: passive (balance below the price), active,
// maxed (passive, labelled "MAX").
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/signal/CallbackList.h"

namespace engine {
class Button;
class Component;
class Text;
}  // namespace engine

class UpgradeButton : public engine::MonoBehaviour {
 public:
  static constexpr const char* kMaxedLabel = "MAX";
  static constexpr const char* kCostKeySuffix = "cost";

  engine::Ref<engine::Button> upgradeButton;
  engine::Ref<engine::Text> upgradeCostText;  // the price in the short form ("1.2K"), or "MAX"
  engine::CallbackList onClickEvent;          // the upgrade's action, run on each purchase
  std::string upgradeName;                    // the key of the stored level
  int maxUpgradeLevel = 0;
  int startCost = 0;
  float costMultiplier = 0;
  int upgradeLevel = 1;                     // 1 when nothing has been bought
  int upgradeCost = 0;                      // price of the next purchase
  engine::Ref<engine::Component> animator;  // not used by the button's logic
  bool upgradeIsMaxed = false;
  int score = 0;  // not used by the button's logic

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void DescribeFields(engine::Fields<UpgradeButton>& f);

 private:
  void OnButtonClick();
  void CheckButtonAvailability();
  void MakeActive();
  void MakePassive();
  void ShowCost();
  void CheckConfiguration() const;
  [[nodiscard]] std::string CostKey() const { return upgradeName + kCostKeySuffix; }
};
