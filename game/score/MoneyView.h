#pragma once
// A label showing a money value, at once or counted up (or down) over half a second. The count
// animation is made once and replayed.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Text;
}

namespace Vantro::Game {

class MoneyView : public engine::MonoBehaviour {
 public:
  static constexpr float kCountSeconds = 0.5f;

  engine::Ref<engine::Text> moneyLabel;
  std::string format = "{0}";  // one argument, the value

  void Awake() override;
  void OnDestroy() override;

  // Counts the label from the value shown now to `newValue`.
  void UpdateMoneyLabelAnimated(int newValue);
  // Stops any count and shows `newValue` at once.
  void UpdateMoneyLabelInstant(int newValue);

  [[nodiscard]] int DisplayedMoney() const { return _displayedMoney; }

  static void DescribeFields(engine::Fields<MoneyView>& f);

 private:
  void MakeTween();
  void UpdateMoneyLabel(int newValue);

  int _displayedMoney = 0;
  engine::TweenHandle _tween;
  bool _formatReported = false;  // a bad format is reported once
};

}  // namespace Vantro::Game
