#pragma once
// The look of an upgrade button beyond its price label: its level ("Lv 3"), the coin beside the
// price, and one of three looks decided each frame from the UpgradeButton: affordable (it takes
// clicks), not affordable, and maxed (the coin hidden, the price label reading "MAX"). Each look
// colours the button's background and price label; a purchase punches the button's scale. Every
// colour and text comes from the scene. Sits beside the UpgradeButton it shows and reads it only.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class UpgradeButton;

class UpgradeButtonView : public engine::MonoBehaviour {
 public:
  enum class Look { Affordable, Unaffordable, Maxed };

  engine::Ref<UpgradeButton> upgrade;
  engine::Ref<engine::Text> levelLabel;
  std::string levelFormat = "Lv {0}";
  engine::Ref<engine::GameObject> coinIcon;
  engine::Ref<engine::Image> background;
  engine::Color affordableColor = engine::Color::White();
  engine::Color unaffordableColor{0.5f, 0.5f, 0.5f, 1};
  engine::Color maxedColor{0.85f, 0.68f, 0.2f, 1};
  engine::Color priceColor = engine::Color::White();
  engine::Color unaffordablePriceColor{1, 0.55f, 0.55f, 1};
  float pressPunch = 0.12f;  // of the button's scale
  float pressSeconds = 0.3f;

  [[nodiscard]] Look CurrentLook() const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void DescribeFields(engine::Fields<UpgradeButtonView>& f);

 private:
  void OnPressed();
  void ShowLevel(int level);

  int _shownLevel = -1;
  bool _formatReported = false;
  engine::TweenHandle _punch;
  engine::Ref<engine::GameObject> _listenedButton;  // the button whose clicks punch the scale
};
