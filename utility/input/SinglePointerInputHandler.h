#pragma once
// A screen area (a PointerArea) that follows exactly one pointer at a time: the first pointer
// pressed on it is followed until it is released; presses, drags and releases of any other pointer
// meanwhile are ignored. Subclasses hear the followed pointer through OnSinglePointerDown, Drag and
// Up. Disabling the component (or destroying it) while a pointer is followed ends the press: a
// fresh event with the followed pointer's id and zero positions goes to OnPointerUp, so subclasses
// always see the end of a press.
#include <limits>

#include "engine/ui/PointerArea.h"

namespace Vantro::Common::Input {

class SinglePointerInputHandler : public engine::PointerArea {
 public:
  static constexpr int NullPointerID = std::numeric_limits<int>::min();

  // True while a pointer is followed.
  [[nodiscard]] bool Input() const { return _pointerId != NullPointerID; }
  [[nodiscard]] int FollowedPointerId() const { return _pointerId; }

  // From the area's press routing (engine/ui/UiRouter.h).
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  // Stops following first, then calls OnSinglePointerUp.
  void OnPointerUp(const engine::PointerEventData& eventData) override;

  void OnDisable() override;

 protected:
  virtual void OnSinglePointerDown(const engine::PointerEventData& eventData) = 0;
  virtual void OnSinglePointerDrag(const engine::PointerEventData& eventData) = 0;
  virtual void OnSinglePointerUp(const engine::PointerEventData& eventData) = 0;

 private:
  int _pointerId = NullPointerID;
};

}  // namespace Vantro::Common::Input
