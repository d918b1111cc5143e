/*
 * Turns anchors, pivot, position and size into a rectangle in reference units. ChildFrameOf does
 * one step from parent to child, LayoutFrame chains those steps from the root down by recursion,
 * and Mapped applies the accumulated scale and offset at the end.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiScaler.h"

namespace engine {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}

}  // namespace

void UiRect::DescribeFields(Fields<UiRect>& f) {
  f.Add("anchorMin", &UiRect::anchorMin)
      .Add("anchorMax", &UiRect::anchorMax)
      .Add("pivot", &UiRect::pivot)
      .Add("anchoredPosition", &UiRect::anchoredPosition)
      .Add("sizeDelta", &UiRect::sizeDelta);
}

Rect UiRect::Frame::Mapped() const {
  // Both edges are mapped before sorting, because a negative scale or size swaps them.
  float x0 = local.x * scale.x + offset.x, x1 = (local.x + local.width) * scale.x + offset.x;
  float y0 = local.y * scale.y + offset.y, y1 = (local.y + local.height) * scale.y + offset.y;
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

UiRect::Frame UiRect::RootFrame() {
  return Frame{UiScaler::ReferenceArea(), {1.0f, 1.0f}, {0.0f, 0.0f}};
}

UiRect::Frame UiRect::ChildFrameOf(const Frame& parent) const {
  const Rect& p = parent.local;
  Vector2 spanMin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
  Vector2 spanMax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
  Vector2 span = spanMax - spanMin;
  Vector2 size = span + sizeDelta;
  // In a 1000 by 500 parent at the origin, default fields give an empty span at (500, 250), so the
  // pivot lands there and the 100 by 100 rectangle starts at (450, 200).
  Vector2 pivotAt = spanMin + Mul(span, pivot) + anchoredPosition;
  Vector2 min = pivotAt - Mul(size, pivot);

  Vector2 own{1.0f, 1.0f};
  if (Transform* t = transform()) own = {t->localScale().x, t->localScale().y};
  // Scaling about the pivot keeps the pivot where the parent's map puts it.
  Frame out;
  out.local = {min.x, min.y, size.x, size.y};
  out.scale = Mul(parent.scale, own);
  // With own scale 2 and an unscaled parent, that pivot x of 500 gives offset -500: the left edge
  // maps to 450 * 2 - 500 = 400, and the pivot stays at 500.
  out.offset = parent.offset + Mul(Mul(pivotAt, Vector2{1.0f - own.x, 1.0f - own.y}), parent.scale);
  return out;
}

bool UiRect::DrivenByCanvas() const {
  GameObject* go = gameObject();
  if (!go || !go->GetComponent<Canvas>()) return false;
  // A canvas on any ancestor, enabled or not, makes this one nested, and it is then laid out like
  // other controls.
  for (Transform* t = go->transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

UiRect* UiRect::ParentRect() const {
  GameObject* go = gameObject();
  if (!go) return nullptr;
  for (Transform* t = go->transform()->parent(); t; t = t->parent())
    if (auto* r = t->gameObject()->GetComponent<UiRect>()) return r;
  return nullptr;
}

UiRect::Frame UiRect::LayoutFrame() const {
  if (DrivenByCanvas()) return RootFrame();
  const UiRect* parent = ParentRect();
  return ChildFrameOf(parent ? parent->LayoutFrame() : RootFrame());
}

}  // namespace engine
