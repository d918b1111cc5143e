#pragma once
// Opacity and input switches for a control and everything below it. Enabled groups combine down
// the hierarchy: the effective alpha is the product of the groups' alphas, and the switches hold
// only where every group above allows them. A control under an effective alpha of 0 is neither
// drawn nor hit. With blocksRaycasts off, pointers pass through to whatever lies beneath; with
// interactable off, the controls still cover what lies beneath but take no input.
#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"

namespace engine {

class GameObject;

class CanvasGroup : public MonoBehaviour {
 public:
  [[nodiscard]] float alpha() const { return _alpha; }
  // Clamped to 0..1; a value that is not a number counts as 0.
  void SetAlpha(float alpha);
  [[nodiscard]] bool interactable() const { return _interactable; }
  void SetInteractable(bool value);
  [[nodiscard]] bool blocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool value);

  // The combination of every enabled group on `object` and its ancestors.
  struct Effect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  [[nodiscard]] static Effect EffectOn(const GameObject* object);
  // `outer` with this group applied, or `outer` unchanged when the group is disabled.
  [[nodiscard]] Effect Apply(Effect outer) const;
  // EffectOn(the group's own object).alpha.
  [[nodiscard]] float EffectiveAlpha() const;

  static void DescribeFields(Fields<CanvasGroup>& f);

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
};

}  // namespace engine
