/*
 * Describes the pop-up style's fields for scene data and lets a template component spawn pop-ups
 * by handing its own style to FloatingNumbers.
 */
#include "engine/render/FloatingNumber.h"

#include "engine/data/TypeRegistry.h"
#include "engine/render/FloatingNumbers.h"

namespace engine {

void FloatingNumberStyle::DescribeFields(Fields<FloatingNumberStyle>& f) {
  // These strings are the field names in the data, so renaming one changes the stored form.
  f.Add("color", &FloatingNumberStyle::color)
      .Add("fontSize", &FloatingNumberStyle::fontSize)
      .Add("riseDistance", &FloatingNumberStyle::riseDistance)
      .Add("lifetime", &FloatingNumberStyle::lifetime)
      .Add("fadeDuration", &FloatingNumberStyle::fadeDuration)
      .Add("prefix", &FloatingNumberStyle::prefix)
      .Add("popScale", &FloatingNumberStyle::popScale)
      .Add("popDuration", &FloatingNumberStyle::popDuration)
      .Add("drift", &FloatingNumberStyle::drift)
      .Add("shadowColor", &FloatingNumberStyle::shadowColor);
}

const FloatingNumberPopUp& FloatingNumber::Spawn(Vector3 worldPosition, int value) const {
  // The component keeps nothing about the pop-up, so one template can spawn many.
  return FloatingNumbers::Spawn(style, worldPosition, value);
}

void FloatingNumber::DescribeFields(Fields<FloatingNumber>& f) {
  f.Add("style", &FloatingNumber::style);
}

}  // namespace engine
