/*
 * Names the three callback lists for the field description and tests whether the area takes input;
 * the group lookup runs only once the area proves alive and active.
 */
#include "engine/ui/PointerArea.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void PointerArea::DescribeFields(Fields<PointerArea>& f) {
  f.Add("onPointerDown", &PointerArea::onPointerDown)
      .Add("onDrag", &PointerArea::onDrag)
      .Add("onPointerUp", &PointerArea::onPointerUp);
}

bool PointerArea::IsInteractable() const {
  return IsAlive() && isActiveAndEnabled() && CanvasGroup::EffectOn(gameObject()).interactable;
}

}  // namespace engine
