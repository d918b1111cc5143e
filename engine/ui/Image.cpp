/*
 * Holds the appearance settings of an image and works out how much of it a fill leaves visible.
 * FilledRect covers the straight fills and FillDegrees the radial one; each returns the full
 * extent when the other applies or the image is not filled.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeRegistry.h"

namespace engine {

ENGINE_UI_DEFINE_ENUM_SERDE(ImageType, 2)
ENGINE_UI_DEFINE_ENUM_SERDE(FillMethod, 3)

void Image::DescribeFields(Fields<Image>& f) {
  // Going through the setters means that a fillAmount applied here is also limited to 0..1.
  f.Property<Color>(
       "color", [](const Image& i) { return i.color(); }, [](Image& i, Color v) { i.SetColor(v); })
      .Property<std::string>(
          "sprite", [](const Image& i) { return i.sprite(); },
          [](Image& i, std::string v) { i.SetSprite(std::move(v)); })
      .Property<ImageType>(
          "type", [](const Image& i) { return i.type(); }, [](Image& i, ImageType v) { i.SetType(v); })
      .Property<FillMethod>(
          "fillMethod", [](const Image& i) { return i.fillMethod(); },
          [](Image& i, FillMethod v) { i.SetFillMethod(v); })
      .Property<float>(
          "fillAmount", [](const Image& i) { return i.fillAmount(); },
          [](Image& i, float v) { i.SetFillAmount(v); })
      .Property<bool>(
          "fillClockwise", [](const Image& i) { return i.fillClockwise(); },
          [](Image& i, bool v) { i.SetFillClockwise(v); })
      .Property<bool>(
          "raycastTarget", [](const Image& i) { return i.raycastTarget(); },
          [](Image& i, bool v) { i.SetRaycastTarget(v); });
}

void Image::SetFillAmount(float amount) {
  // NaN counts as 0, as std::clamp cannot order it.
  _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

Rect Image::FilledRect(Rect rect) const {
  if (_type != ImageType::Filled) return rect;
  // Only the size shrinks while x and y stay, so the fill grows from the rectangle's origin: a
  // width of 200 at 0.25 leaves 50. A radial fill keeps the whole rectangle.
  if (_fillMethod == FillMethod::Horizontal)
    rect.width *= _fillAmount;
  else if (_fillMethod == FillMethod::Vertical)
    rect.height *= _fillAmount;
  return rect;
}

float Image::FillDegrees() const {
  // A radial fill of 0.25 gives 90 degrees.
  return _type == ImageType::Filled && _fillMethod == FillMethod::Radial360 ? _fillAmount * 360.0f : 360.0f;
}

}  // namespace engine
