/*
 * Keeps a canvas's sorting order, reporting each real change to GameObject, and finds out whether
 * a canvas is nested.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void Canvas::DescribeFields(Fields<Canvas>& f) {
  f.Property<int>(
      "sortingOrder", [](const Canvas& c) { return c.sortingOrder(); },
      [](Canvas& c, int order) { c.SetSortingOrder(order); });
}

void Canvas::SetSortingOrder(int order) {
  // Setting the same order again must not count as a change of arrangement.
  if (order == _sortingOrder) return;
  _sortingOrder = order;
  GameObject::NoteArrangementChanged();  // the drawing order of the interface
}

bool Canvas::isRootCanvas() const {
  if (!gameObject()) return true;
  // Starts at the parent, so the canvas's own object does not count.
  for (Transform* t = gameObject()->transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

}  // namespace engine
