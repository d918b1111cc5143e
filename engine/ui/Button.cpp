/*
 * Decides whether a button takes clicks and runs onClick when it does. Click relies on
 * IsInteractable, which is worked out afresh on each call from the button's own state and the
 * canvas groups above it.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

void Button::DescribeFields(Fields<Button>& f) {
  // These three go through the accessors, while targetGraphic and onClick are bound to the members
  // directly.
  f.Property<bool>(
       "interactable", [](const Button& b) { return b.interactable(); },
       [](Button& b, bool v) { b.SetInteractable(v); })
      .Property<Color>(
          "normalColor", [](const Button& b) { return b.normalColor(); },
          [](Button& b, Color v) { b.SetNormalColor(v); })
      .Property<Color>(
          "disabledColor", [](const Button& b) { return b.disabledColor(); },
          [](Button& b, Color v) { b.SetDisabledColor(v); })
      .Add("targetGraphic", &Button::_targetGraphic)
      .Add("onClick", &Button::onClick);
}

bool Button::IsInteractable() const {
  return _interactable && IsAlive() && isActiveAndEnabled() &&
         CanvasGroup::EffectOn(gameObject()).interactable;
}

Image* Button::TargetImage() const {
  // An explicit target wins; the button's own Image is looked up on each call, so one added later
  // is found.
  if (Image* image = _targetGraphic.Get()) return image;
  return GetComponent<Image>();
}

void Button::SetTargetGraphic(Image* image) {
  _targetGraphic = Ref<Image>(image);
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace engine
