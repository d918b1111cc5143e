#pragma once
// A screen area (its object's UiRect) that follows presses: pointer down when a press begins over
// it, drag each time that pointer moves, pointer up when it is released, wherever the pointer is
// then. Subclasses override the three operations; by default each runs its callback list. Like
// a button, an area takes input only while enabled on an active object under interactable groups.
#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"
#include "engine/signal/CallbackList.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerArea : public MonoBehaviour {
 public:
  BasicCallbackList<const PointerEventData&> onPointerDown;
  BasicCallbackList<const PointerEventData&> onDrag;
  BasicCallbackList<const PointerEventData&> onPointerUp;

  virtual void OnPointerDown(const PointerEventData& eventData) { onPointerDown.Invoke(eventData); }
  virtual void OnDrag(const PointerEventData& eventData) { onDrag.Invoke(eventData); }
  virtual void OnPointerUp(const PointerEventData& eventData) { onPointerUp.Invoke(eventData); }

  [[nodiscard]] bool IsInteractable() const;

  static void DescribeFields(Fields<PointerArea>& f);
};

}  // namespace engine
