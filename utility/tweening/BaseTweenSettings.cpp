/*
 * Registers the settings under their stored names and holds the non-template part of
 * ApplySettings, which configures a tween through its base handle.
 */
#include "utility/tweening/BaseTweenSettings.h"

#include "engine/data/TypeRegistry.h"

namespace Vantro::Keldra::Common::Utility {

void BaseTweenSettings::DescribeFields(engine::Fields<BaseTweenSettings>& f) {
  f.Add("duration", &BaseTweenSettings::duration)
      .Add("delay", &BaseTweenSettings::delay)
      .Add("speedBased", &BaseTweenSettings::speedBased)
      .Add("customCurve", &BaseTweenSettings::customCurve)
      .Add("ease", &BaseTweenSettings::ease)
      .Add("curve", &BaseTweenSettings::curve);
}

void BaseTweenSettings::Apply(const engine::TweenHandle& tween) const {
  tween.SetDelay(delay);
  if (customCurve)
    tween.SetEase(curve.AsEase());
  else
    tween.SetEase(ease);
  // With the flag off nothing is called, so a tween that its creator already made speed-based
  // stays that way.
  if (speedBased) tween.SetSpeedBased();
}

}  // namespace Vantro::Keldra::Common::Utility
