#pragma once
// A coloured rectangle, or a sprite, drawn in its object's UiRect; a filled image shows only the
// part given by its fill amount (a timer, a progress bar).
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiEnumSerde.h"

namespace engine {

// Stored as these integers.
enum class ImageType {
  Simple = 0,  // the whole rectangle
  Filled = 1,  // the part given by fillAmount and fillMethod
};
ENGINE_UI_DECLARE_ENUM_SERDE(ImageType)

enum class FillMethod {
  Horizontal = 0,  // grows from the left edge
  Vertical = 1,    // grows from the bottom edge
  Radial360 = 2,   // a sector growing from the top, clockwise unless fillClockwise is off
};
ENGINE_UI_DECLARE_ENUM_SERDE(FillMethod)

class Image : public MonoBehaviour {
 public:
  [[nodiscard]] Color color() const { return _color; }
  void SetColor(Color color) { _color = color; }
  // The sprite's resource name; empty draws a plain rectangle of the colour.
  [[nodiscard]] const std::string& sprite() const { return _sprite; }
  void SetSprite(std::string sprite) { _sprite = std::move(sprite); }

  [[nodiscard]] ImageType type() const { return _type; }
  void SetType(ImageType type) { _type = type; }
  [[nodiscard]] FillMethod fillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod method) { _fillMethod = method; }
  [[nodiscard]] float fillAmount() const { return _fillAmount; }
  // Clamped to 0..1; a value that is not a number counts as 0.
  void SetFillAmount(float amount);
  [[nodiscard]] bool fillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool value) { _fillClockwise = value; }

  // Whether the image covers what lies beneath it for pointers, whatever its colour's alpha (a
  // transparent image is the usual invisible hit area).
  [[nodiscard]] bool raycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool value) { _raycastTarget = value; }

  // The visible part of `rect` for a filled horizontal or vertical image; otherwise `rect`.
  [[nodiscard]] Rect FilledRect(Rect rect) const;
  // The sector of a filled radial image in degrees (0..360); 360 for any other image.
  [[nodiscard]] float FillDegrees() const;

  static void DescribeFields(Fields<Image>& f);

 private:
  Color _color = Color::White();
  std::string _sprite;
  ImageType _type = ImageType::Simple;
  FillMethod _fillMethod = FillMethod::Horizontal;
  float _fillAmount = 1.0f;
  bool _fillClockwise = true;
  bool _raycastTarget = true;
};

}  // namespace engine
