/*
 * Mirrors an UpgradeButton by polling it: Update reads its level, maxed flag and clickable state
 * each frame and writes to a label, image or icon only where the shown value differs. CurrentLook
 * takes affordability from the button's interactable flag, not from the balance, so the view
 * follows whatever UpgradeButton last decided. Clicks arrive separately through a listener added
 * in Start and removed in OnDestroy, and drive the scale punch.
 */
#include "game/upgrades/UpgradeButtonView.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/upgrades/UpgradeButton.h"

UpgradeButtonView::Look UpgradeButtonView::CurrentLook() const {
  const UpgradeButton* u = upgrade.Get();
  if (!u) return Look::Unaffordable;
  // Maxed is tested before the interactable flag because a maxed button is passive too and would
  // otherwise pass for unaffordable.
  if (u->upgradeIsMaxed) return Look::Maxed;
  const engine::Button* b = u->upgradeButton.Get();
  return b && b->interactable() ? Look::Affordable : Look::Unaffordable;
}

void UpgradeButtonView::Start() {
  if (!upgrade)
    engine::Log::ErrorF("UpgradeButtonView '{}': upgrade is not set; it shows nothing", gameObject()->Name());
  if (UpgradeButton* u = upgrade.Get())
    if (engine::Button* b = u->upgradeButton.Get()) {
      b->onClick.AddListener(engine::Delegate<void()>::Bind<&UpgradeButtonView::OnPressed>(this));
      _listenedButton = engine::Ref<engine::GameObject>(b->gameObject());
    }
  // Applies a look at once; if the UpgradeButton has not started yet, a later Update corrects it.
  Update();
}

void UpgradeButtonView::OnDestroy() {
  // The tween is stopped first so that it does not go on scaling the button after this view is
  // gone.
  _punch.Kill();
  if (UpgradeButton* u = upgrade.Get())
    if (engine::Button* b = u->upgradeButton.Get())
      b->onClick.RemoveListener(engine::Delegate<void()>::Bind<&UpgradeButtonView::OnPressed>(this));
}

void UpgradeButtonView::Update() {
  const UpgradeButton* u = upgrade.Get();
  if (!u) return;
  ShowLevel(u->upgradeLevel);
  const Look look = CurrentLook();
  if (engine::Image* image = background.Get()) {
    const engine::Color wanted = look == Look::Maxed        ? maxedColor
                                 : look == Look::Affordable ? affordableColor
                                                            : unaffordableColor;
    if (image->color() != wanted) image->SetColor(wanted);
  }
  if (engine::Text* price = u->upgradeCostText.Get()) {
    // Only the unaffordable look changes the price colour; "MAX" is drawn in the normal one.
    const engine::Color wanted = look == Look::Unaffordable ? unaffordablePriceColor : priceColor;
    if (price->color() != wanted) price->SetColor(wanted);
  }
  // The coin should be active exactly when the look is not maxed, so a mismatch between the two
  // flags triggers the switch.
  if (engine::GameObject* coin = coinIcon.Get(); coin && coin->activeSelf() != (look != Look::Maxed))
    coin->SetActive(look != Look::Maxed);
}

void UpgradeButtonView::ShowLevel(int level) {
  engine::Text* text = levelLabel.Get();
  // _shownLevel begins at -1, so the first level, 1 or higher, always gets written.
  if (!text || level == _shownLevel) return;
  // Recorded before formatting, so a bad format is not tried again each frame but only when the
  // level changes.
  _shownLevel = level;
  try {
    // The format comes from scene data and is checked only here, at run time. "Lv {0}" with 3
    // gives "Lv 3"; a format such as "{1}" throws, and the label falls back to the bare "3".
    text->SetText(fmt::vformat(levelFormat, fmt::make_format_args(level)));
  } catch (const fmt::format_error& error) {
    if (!_formatReported) {
      _formatReported = true;
      engine::Log::ErrorF("UpgradeButtonView '{}': levelFormat \"{}\" cannot show a level ({})",
                          gameObject()->Name(), levelFormat, error.what());
    }
    text->SetText(fmt::format_int(level).str());
  }
}

// A purchase punches the pressed button: it swells and settles.
void UpgradeButtonView::OnPressed() {
  engine::GameObject* button = _listenedButton.Get();
  // Written as !(x > 0) so that NaN is turned away along with zero and negative values.
  if (!button || !(pressPunch > 0) || !(pressSeconds > 0)) return;
  if (_punch) _punch.Kill(true);  // a press during a punch starts again from the resting scale
  engine::Ref<engine::Transform> target(button->transform());
  _punch = engine::Tweens::Punch([target] { return target->localScale(); },
                                 [target](engine::Vector3 scale) {
                                   // The transform can be destroyed while the punch is still
                                   // running.
                                   if (target) target->SetLocalScale(scale);
                                 },
                                 engine::Vector3{pressPunch, pressPunch, 0}, pressSeconds, 6, 0.6f);
}

void UpgradeButtonView::DescribeFields(engine::Fields<UpgradeButtonView>& f) {
  f.Add("upgrade", &UpgradeButtonView::upgrade)
      .Add("levelLabel", &UpgradeButtonView::levelLabel)
      .Add("levelFormat", &UpgradeButtonView::levelFormat)
      .Add("coinIcon", &UpgradeButtonView::coinIcon)
      .Add("background", &UpgradeButtonView::background)
      .Add("affordableColor", &UpgradeButtonView::affordableColor)
      .Add("unaffordableColor", &UpgradeButtonView::unaffordableColor)
      .Add("maxedColor", &UpgradeButtonView::maxedColor)
      .Add("priceColor", &UpgradeButtonView::priceColor)
      .Add("unaffordablePriceColor", &UpgradeButtonView::unaffordablePriceColor)
      .Add("pressPunch", &UpgradeButtonView::pressPunch)
      .Add("pressSeconds", &UpgradeButtonView::pressSeconds);
}
