#pragma once
// The layout rectangle of a user-interface control, relative to its parent's.
//
// The parent rectangle is the nearest ancestor's UiRect, or the whole reference area (UiScaler)
// when there is none. anchorMin and anchorMax are fractions (usually 0..1) of the parent rectangle;
// equal anchors pin the control to a point, different ones stretch it with the parent. sizeDelta is
// the size beyond the anchors' span; anchoredPosition places the pivot relative to the point of the
// anchors' span at the pivot's fractions. The UiRect on the object of a top-level Canvas always
// covers the whole reference area.
//
// The object's Transform scale (x and y) scales the control and its children about its pivot,
// so a punch-scale shows; rotation and position of the Transform are ignored by the interface.
#include "engine/core/Component.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"

namespace engine {

class UiRect final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100.0f, 100.0f};

  // A control's rectangle in its parent's unscaled frame, and the map from that frame to reference
  // units (point * scale + offset, per axis).
  struct Frame {
    Rect local;
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset{};
    // `local` in reference units; width and height are never negative.
    [[nodiscard]] Rect Mapped() const;
  };
  [[nodiscard]] static Frame RootFrame();

  // The control's rectangle in reference units (origin bottom-left, y up).
  [[nodiscard]] Rect ReferenceRect() const { return LayoutFrame().Mapped(); }
  // Walks up to the root; traversals that visit parents first use ChildFrameOf instead.
  [[nodiscard]] Frame LayoutFrame() const;
  // This control laid out inside a parent whose frame is `parent`.
  [[nodiscard]] Frame ChildFrameOf(const Frame& parent) const;
  // True on the object of a top-level Canvas: the rectangle is the whole reference area.
  [[nodiscard]] bool DrivenByCanvas() const;
  // The nearest UiRect of an ancestor object, or null.
  [[nodiscard]] UiRect* ParentRect() const;

  static void DescribeFields(Fields<UiRect>& f);
};

}  // namespace engine
