#include "game/score/MoneyView.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace Vantro::Game {

void MoneyView::Awake() {
  MakeTween();
}

void MoneyView::MakeTween() {
  _tween = engine::Tweens::To([this] { return _displayedMoney; },
                              [this](int value) { UpdateMoneyLabel(value); }, _displayedMoney, kCountSeconds)
               .Pause()
               .SetAutoKill(false);
}

// The tween calls back into this view: it must not outlive it.
void MoneyView::OnDestroy() {
  _tween.Kill();
}

void MoneyView::UpdateMoneyLabel(int newValue) {
  _displayedMoney = newValue;
  engine::Text* label = moneyLabel.Get();
  if (!label) return;
  try {
    label->SetText(fmt::vformat(format, fmt::make_format_args(newValue)));
  } catch (const fmt::format_error& error) {
    if (!_formatReported) {
      _formatReported = true;
      engine::Log::ErrorF("MoneyView '{}': format \"{}\" cannot show a number ({}); showing the plain number",
                          gameObject()->Name(), format, error.what());
    }
    label->SetText(fmt::format_int(newValue).str());
  }
}

void MoneyView::UpdateMoneyLabelAnimated(int newValue) {
  // Rewinding writes the previous start value back; the count starts from what is shown now.
  const int shown = _displayedMoney;
  if (!_tween) MakeTween();  // killed from outside (Tweens::KillAll): made again
  _tween.Rewind(true);
  if (_displayedMoney != shown) UpdateMoneyLabel(shown);
  _tween.ChangeStartValue(shown).ChangeEndValue(newValue).Play();
}

void MoneyView::UpdateMoneyLabelInstant(int newValue) {
  _tween.Pause();
  UpdateMoneyLabel(newValue);
}

void MoneyView::DescribeFields(engine::Fields<MoneyView>& f) {
  f.Add("moneyLabel", &MoneyView::moneyLabel).Add("format", &MoneyView::format);
}

}  // namespace Vantro::Game
