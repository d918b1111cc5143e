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
// The list holds plain pointers, valid until the arrangement changes. Refresh builds it again
// only when a build would give another list: when GameObject::ArrangementVersion moved (objects
// made, destroyed, re-parented, activated; behaviours enabled; canvas orders and group switches
// set), or a listed control's layout values (its UiRect's fields, its Transform's scale) differ
// from those it was built with (the reference area is fixed; the screen's size only maps pointers
// into it). What a control
// draws and whether it takes pointers (texts, raycast targets, a button's own switches) is read
// when drawing and hit-testing, not kept. Build keeps its buffers, so a steady interface stops
// allocating. Main thread only.
//
// One list serves the drawer and the input router (LastDrawn): the engine refreshes it once per
// frame, after the frame's changes and right before it draws; the drawer draws it, and the next
// frame's pointer events are hit-tested against it, so a tap goes to what the player saw. Without
// a drawn frame (no renderer, or a test that builds controls and routes at once) the router builds
// one itself, refreshed at each routing.
#include <cstdint>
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
  // Builds the list from the loaded scenes as they are now.
  void Build();
  // Builds it unless it is still what Build would give (see above): one build per change.
  void Refresh();
  // Builds so far (tests and benchmarks).
  [[nodiscard]] uint64_t BuildCount() const { return _builds; }

  // The engine, once per frame before it draws: refreshes the running engine's shared list.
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

  [[nodiscard]] bool StillCurrent() const;

  // What a listed control's rectangle was computed from; compared bit for bit.
  struct LayoutValues {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
  };
  [[nodiscard]] static LayoutValues LayoutOf(const UiRect& rect);

  std::vector<UiElement> _elements;
  std::vector<LayoutValues> _layouts;  // one per element
  std::vector<Canvas*> _roots;
  uint64_t _arrangementVersion = 0;  // GameObject::ArrangementVersion at the last build; 0: none
  uint64_t _builds = 0;
};

}  // namespace engine
