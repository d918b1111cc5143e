#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void CanvasGroup::DescribeFields(Fields<CanvasGroup>& f) {
  f.Property<float>(
       "alpha", [](const CanvasGroup& g) { return g.alpha(); },
       [](CanvasGroup& g, float a) { g.SetAlpha(a); })
      .Property<bool>(
          "interactable", [](const CanvasGroup& g) { return g.interactable(); },
          [](CanvasGroup& g, bool v) { g.SetInteractable(v); })
      .Property<bool>(
          "blocksRaycasts", [](const CanvasGroup& g) { return g.blocksRaycasts(); },
          [](CanvasGroup& g, bool v) { g.SetBlocksRaycasts(v); });
}

void CanvasGroup::SetAlpha(float alpha) {
  _alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

CanvasGroup::Effect CanvasGroup::Apply(Effect outer) const {
  if (!enabled()) return outer;
  return {outer.alpha * _alpha, outer.interactable && _interactable, outer.blocksRaycasts && _blocksRaycasts};
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* object) {
  Effect effect;
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject()->Components())
      if (c->IsAlive())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) effect = g->Apply(effect);
  }
  return effect;
}

float CanvasGroup::EffectiveAlpha() const {
  return EffectOn(gameObject()).alpha;
}

}  // namespace engine
