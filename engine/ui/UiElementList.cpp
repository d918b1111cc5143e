/*
 * Flattens the loaded scenes into one back-to-front list of controls and keeps it while its inputs
 * stay the same. Refresh asks StillCurrent and, on a mismatch, runs Build, which sorts the
 * top-level canvases, walks each tree through Visit and snapshots the layout values for the next
 * comparison. The static methods share one list through the engine context: BuildForDrawing marks
 * it current and stamps the frame, ForgetDrawn clears the mark, and LastDrawn and ForDrawing hand
 * the list out only while the mark stands.
 */
#include "engine/ui/UiElementList.h"

#include <algorithm>
#include <cstring>

#include "engine/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneData.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

template <typename T>
T* Enabled(const GameObject* object) {
  // Disabled components are passed over rather than ending the search, so an enabled one behind a
  // disabled one of the same type is still found.
  for (const auto& c : object->Components())
    if (c->IsAlive())
      if (auto* t = FastCast<T>(c.get()); t && t->enabled()) return t;
  return nullptr;
}

// A Button or PointerArea covers by being enabled, even if it takes no input at the moment; an
// Image or Text must also be a raycast target.
bool CoversForPointers(const GameObject* object) {
  if (Enabled<Button>(object) || Enabled<PointerArea>(object)) return true;
  if (auto* image = Enabled<Image>(object); image && image->raycastTarget()) return true;
  if (auto* text = Enabled<Text>(object); text && text->raycastTarget()) return true;
  return false;
}

}  // namespace

UiElementList::LayoutValues UiElementList::LayoutOf(const UiRect& rect) {
  // The fallback of one matches ChildFrameOf, which also treats a missing transform as unscaled.
  const Vector3 scale = rect.transform() ? rect.transform()->localScale() : Vector3::One();
  return {rect.anchorMin,        rect.anchorMax, rect.pivot,
          rect.anchoredPosition, rect.sizeDelta, {scale.x, scale.y}};
}

void UiElementList::Build() {
  ++_builds;
  // Read before the walk, so a change made during it would leave this number behind and cause
  // another build.
  _arrangementVersion = GameObject::ArrangementVersion();
  _elements.clear();
  _layouts.clear();
  _roots.clear();
  for (size_t i = 0, n = SceneManager::LoadedSceneSlots(); i < n; ++i) {
    SceneData* scene = SceneManager::LoadedSceneSlot(i);
    if (!scene) continue;
    for (const auto& object : scene->objects) {
      if (!object->IsAlive() || !object->activeInHierarchy()) continue;
      if (auto* canvas = Enabled<Canvas>(object.get()); canvas && canvas->isRootCanvas())
        _roots.push_back(canvas);
    }
  }
  // Stability keeps the collection order for equal orders: canvases A, B, C with orders 1, 0, 1
  // become B, A, C.
  std::stable_sort(_roots.begin(), _roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  for (Canvas* root : _roots) {
    // Groups above a top-level canvas (on objects that are not interface) still apply.
    Transform* above = root->gameObject()->transform()->parent();
    CanvasGroup::Effect outer = above ? CanvasGroup::EffectOn(above->gameObject()) : CanvasGroup::Effect{};
    Visit(root->gameObject(), UiRect::RootFrame(), outer, root, true);
  }
  // Runs after the walk so that _layouts[i] belongs to _elements[i]; StillCurrent relies on the
  // shared index.
  for (const UiElement& e : _elements) _layouts.push_back(LayoutOf(*e.rect));
}

bool UiElementList::StillCurrent() const {
  // Must come before the loop: the stored rect pointers are valid only while the arrangement is
  // unchanged.
  if (_arrangementVersion == 0 || _arrangementVersion != GameObject::ArrangementVersion()) return false;
  for (size_t i = 0; i < _elements.size(); ++i) {
    const LayoutValues now = LayoutOf(*_elements[i].rect);
    // A bitwise comparison can at worst build once too often, as when 0 becomes -0, and a NaN that
    // stays put does not force a build each frame.
    if (std::memcmp(&now, &_layouts[i], sizeof now) != 0) return false;
  }
  return true;
}

void UiElementList::Refresh() {
  if (!StillCurrent()) Build();
}

void UiElementList::Visit(GameObject* object, const UiRect::Frame& parentFrame, CanvasGroup::Effect group,
                          Canvas* canvas, bool isCanvasRoot) {
  if (!object->IsAlive() || !object->activeInHierarchy()) return;
  // A nested canvas that is switched off hides its part of the tree.
  if (!isCanvasRoot && object->GetComponent<Canvas>() && !Enabled<Canvas>(object)) return;
  // `group` is this call's own copy, so what is combined here reaches the object and its children
  // but not its siblings.
  for (const auto& c : object->Components())
    if (c->IsAlive())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) group = g->Apply(group);
  if (group.alpha <= 0.0f) return;

  // Without a UiRect the parent's frame is handed on unchanged to the children.
  UiRect::Frame frame = parentFrame;
  if (UiRect* rect = object->GetComponent<UiRect>()) {
    frame = isCanvasRoot ? UiRect::RootFrame() : rect->ChildFrameOf(parentFrame);
    _elements.push_back(UiElement{object, rect, canvas, frame.Mapped(), group});
  }
  for (Transform* child : object->transform()->Children())
    Visit(child->gameObject(), frame, group, canvas, false);
}

const UiElement* UiElementList::HitTest(Vector2 referencePoint) const {
  // Backwards, because the last element is drawn on top.
  for (auto it = _elements.rbegin(); it != _elements.rend(); ++it) {
    if (!it->group.blocksRaycasts || !it->object->IsAlive() || !it->object->activeInHierarchy()) continue;
    if (!it->referenceRect.Contains(referencePoint)) continue;
    // A control that does not cover is looked through, and the search goes on to the ones beneath
    // it.
    if (CoversForPointers(it->object)) return &*it;
  }
  return nullptr;
}

void UiElementList::BuildForDrawing() {
  EngineContext* context = CurrentContext();
  if (!context) return;
  UiState& s = context->ui;
  s.elements.Refresh();
  s.elementsDrawnAt = Time::FrameCount();
  s.elementsCurrent = true;
}

void UiElementList::ForgetDrawn() {
  if (EngineContext* context = CurrentContext()) context->ui.elementsCurrent = false;
}

const UiElementList* UiElementList::LastDrawn() {
  EngineContext* context = CurrentContext();
  return context && context->ui.elementsCurrent ? &context->ui.elements : nullptr;
}

const UiElementList* UiElementList::ForDrawing() {
  EngineContext* context = CurrentContext();
  // Stricter than LastDrawn: the stamp must be this frame's, so a list from the frame before is
  // refused.
  if (!context || !context->ui.elementsCurrent || context->ui.elementsDrawnAt != Time::FrameCount())
    return nullptr;
  return &context->ui.elements;
}

GameObject* UiElementList::HandlerFor(GameObject* hit) {
  // Starts at the hit object itself, so a hit on a label inside a button climbs to that button.
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (Enabled<Button>(go) || Enabled<PointerArea>(go)) return go;
  }
  return nullptr;
}

}  // namespace engine
