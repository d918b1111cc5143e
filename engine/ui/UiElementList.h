#pragma once
// The visible user-interface controls of the loaded scenes in drawing order (back to front), with
// their rectangles: what every front-end draws and what the input router hit-tests, so both agree.
//
// Order: top-level canvases by ascending sortingOrder (ties: scene order, then creation order);
// inside a canvas, depth first, a parent before its children, siblings in order, so later
// siblings are on top. Left out, with everything below them: inactive objects, disabled canvases
// and objects under an effective canvas-group alpha of 0. Objects without a UiRect are not listed
// but their children are (laid out in the nearest listed ancestor's rectangle).
//
// The list holds plain pointers: rebuild it after objects are created or destroyed. Build keeps
// its buffers, so a steady interface stops allocating. Main thread only.
//
// One list per frame serves the drawer and the input router (LastDrawn): the engine builds it
// once, after the frame's changes and right before it draws; the drawer draws it, and the next
// frame's pointer events are hit-tested against it, so a tap goes to what the player saw. Without
// a drawn frame (no renderer, or a test that builds controls and routes at once) the router builds
// one itself, once per routing.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class GameObject;

struct UiElement {
  GameObject* object;
  UiRect* rect;
  Canvas* canvas;             // the top-level canvas it is drawn in
  Rect referenceRect;         // in reference units (origin bottom-left, y up)
  CanvasGroup::Effect group;  // the combined canvas groups above and on the object
};

class UiElementList {
 public:
  void Build();

  // The engine, once per frame before it draws: builds the running engine's shared list.
  static void BuildForDrawing();
  // The engine, when the frame's logic begins (after the input step): the drawn list is stale.
  static void ForgetDrawn();
  // The shared list as last drawn, while no frame's logic has run since (between frames, or in the
  // next frame's input step); null otherwise, or with no engine running.
  [[nodiscard]] static const UiElementList* LastDrawn();
  // The shared list built by the engine for this frame's drawing; null outside that.
  [[nodiscard]] static const UiElementList* ForDrawing();
  [[nodiscard]] const std::vector<UiElement>& Elements() const { return _elements; }

  // The topmost element at `referencePoint` that covers what lies beneath it for pointers (an
  // enabled Button or PointerArea, or an Image or Text that is a raycast target), not under a
  // group that lets pointers through, and still live and shown; null when the point hits nothing.
  [[nodiscard]] const UiElement* HitTest(Vector2 referencePoint) const;

  // The object that handles pointer input for a hit object: the nearest of it and its ancestors
  // carrying an enabled Button or PointerArea; null for a panel that only covers.
  [[nodiscard]] static GameObject* HandlerFor(GameObject* hit);

 private:
  void Visit(GameObject* object, const UiRect::Frame& parentFrame, CanvasGroup::Effect group, Canvas* canvas,
             bool isCanvasRoot);

  std::vector<UiElement> _elements;
  std::vector<Canvas*> _roots;
};

}  // namespace engine
