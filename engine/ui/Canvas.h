#pragma once
// The root of a group of user-interface controls drawn over the world. Only controls below an
// enabled, active canvas are drawn and take input. Top-level canvases are drawn in ascending
// sortingOrder (ties: scene order, then creation order), so a higher order is on top; a canvas
// nested in another is drawn in place, in its parent canvas's hierarchy order.
#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"

namespace engine {

class Canvas : public MonoBehaviour {
 public:
  [[nodiscard]] int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order);

  // True when no ancestor object carries a Canvas.
  [[nodiscard]] bool isRootCanvas() const;

  static void DescribeFields(Fields<Canvas>& f);

 private:
  int _sortingOrder = 0;
};

}  // namespace engine
