#pragma once
// Room that something drawn over the whole interface keeps for itself at the bottom of the screen
// (a banner strip), and the control that keeps out of it.
//
// ScreenReserve: an owner (an engine object) reserves a height in reference units at the bottom edge
// while it is drawn; the reserve is the largest of the live owners' (an owner destroyed without
// releasing counts no more). One entry per owner; a height of 0 or less releases it.
//
// UiSafeArea, on a control that stretches with its parent: while a reserve is held it raises the
// control's bottom edge by the reserve plus `margin`, keeping its top edge, so children anchored to
// its bottom move up out of the reserved strip; with no reserve it is laid out as its data says. It
// follows the reserve on each of its updates (and when enabled). Main thread only.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"

namespace engine {

class UiRect;

class ScreenReserve {
 public:
  static void SetBottom(const Object* owner, float height);
  [[nodiscard]] static float Bottom();
};

class UiSafeArea final : public MonoBehaviour {
 public:
  float margin = 0;  // reference units kept between the reserve and the control, while one is held

  void OnEnable() override;
  void Update() override;
  // The inset now applied to the bottom edge (0: none).
  [[nodiscard]] float AppliedInset() const { return _applied; }

  static void DescribeFields(Fields<UiSafeArea>& f);

 private:
  void Follow();
  bool _based = false;
  UiRect* _rect = nullptr;  // a component of the same object: lives as long as this one
  Vector2 _baseAnchoredPosition{};
  Vector2 _baseSizeDelta{};
  float _applied = 0;
};

}  // namespace engine
