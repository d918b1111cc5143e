#pragma once
// A clickable control. A click is a press of the primary pointer and its release over the same
// button, both while it is interactable; then onClick runs. A button that is not interactable
// still covers what lies beneath it, so a tap on a greyed-out button reaches nothing.
#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"
#include "engine/signal/CallbackList.h"

namespace engine {

class Image;

class Button : public MonoBehaviour {
 public:
  CallbackList onClick;

  // The button's own flag.
  [[nodiscard]] bool interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; }
  // The own flag, the button enabled on an active object, and every canvas group above it
  // interactable: whether the button takes clicks now.
  [[nodiscard]] bool IsInteractable() const;

  // The tint of the target image: normalColor while IsInteractable, else disabledColor.
  [[nodiscard]] Color normalColor() const { return _normalColor; }
  void SetNormalColor(Color color) { _normalColor = color; }
  [[nodiscard]] Color disabledColor() const { return _disabledColor; }
  void SetDisabledColor(Color color) { _disabledColor = color; }
  [[nodiscard]] Color CurrentTint() const { return IsInteractable() ? _normalColor : _disabledColor; }
  // The image the tint applies to: targetGraphic, or else the Image on the button's object.
  [[nodiscard]] Image* TargetImage() const;
  void SetTargetGraphic(Image* image);

  // What a pointer click does: runs onClick when IsInteractable, and says whether it did.
  // Exceptions of the callbacks reach the caller.
  bool Click();

  static void DescribeFields(Fields<Button>& f);

 private:
  bool _interactable = true;
  Color _normalColor = Color::White();
  Color _disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  Ref<Image> _targetGraphic;
};

}  // namespace engine
