/*
 * Combines opacity and input switches down the object hierarchy. The setters report a change of
 * arrangement only when a stored value really changes. EffectOn folds the groups on an object and
 * its ancestors through Apply, and EffectiveAlpha is a shortcut to its result.
 */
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

// Each switch is part of the interface's element list (GameObject::ArrangementVersion).
void CanvasGroup::SetAlpha(float alpha) {
  // NaN is handled apart because std::clamp needs values that can be ordered.
  const float value = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
  if (value == _alpha) return;
  _alpha = value;
  GameObject::NoteArrangementChanged();
}

void CanvasGroup::SetInteractable(bool value) {
  if (value == _interactable) return;
  _interactable = value;
  GameObject::NoteArrangementChanged();
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
  if (value == _blocksRaycasts) return;
  _blocksRaycasts = value;
  GameObject::NoteArrangementChanged();
}

CanvasGroup::Effect CanvasGroup::Apply(Effect outer) const {
  if (!enabled()) return outer;
  return {outer.alpha * _alpha, outer.interactable && _interactable, outer.blocksRaycasts && _blocksRaycasts};
}

// Walks from the object up to its root. The order does not matter, since the alphas multiply and
// the switches are joined with a logical and: groups of 0.5 on a parent and 0.5 on its child give
// 0.25. A null object gives the neutral effect.
CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* object) {
  Effect effect;
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    // Looks at every component, so several groups on one object all count.
    for (const auto& c : t->gameObject()->Components())
      if (c->IsAlive())
        if (auto* g = FastCast<const CanvasGroup>(c.get())) effect = g->Apply(effect);
  }
  return effect;
}

float CanvasGroup::EffectiveAlpha() const {
  return EffectOn(gameObject()).alpha;
}

}  // namespace engine
