#pragma once
// Delivers the frame's pointer events to the user-interface controls. The engine calls Route once
// per frame, after input is polled and the behaviours due to start have started, and before any
// behaviour updates.
//
// For each event in arrival order: a press goes to the handler under the pointer (the topmost
// control hit in the frame's list as last drawn, see UiElementList::LastDrawn; a PointerArea there
// gets OnPointerDown); each move of a held
// pointer is a drag of the area it pressed; a release ends the press (OnPointerUp of that area,
// wherever the pointer is) and clicks the pressed Button when it is released over the same button
// with the mouse's primary button or a finger and the button is interactable at both ends. Every
// pointer (each mouse button, each finger) has a press of its own, so two fingers on two areas
// drive both independently; a finger's cancel ends its press without a click. Screen pixels are
// turned into reference units through UiScaler::FromScreen().
//
// While EventSystem::InputAllowed() is false nothing is routed, and presses in flight end: their
// areas get OnPointerUp at the last position, their buttons no click. An exception of a handler is
// logged with the control's name and does not stop the routing. Presses in flight belong to the
// running engine; with none running nothing is routed. Main thread only.
#include "engine/math/Vector.h"

namespace engine {

class GameObject;

class UiRouter {
 public:
  static void Route();
  // The object that a press at `screenPixels` would go to now (as Route hit-tests); null when none.
  [[nodiscard]] static GameObject* HandlerAt(Vector2 screenPixels);
};

}  // namespace engine
