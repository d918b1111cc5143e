/*
 * Binds the splash settings to their stored names, finds the template list that belongs to a
 * lifetime stage, and reports odd values. Init() changes nothing: it only logs, and the accessors
 * go on returning the numbers as stored, so code that uses them has to cope with a negative
 * duration or an unknown curve itself.
 */
#include "framework/splash/SplashScreenConfigModule.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "framework/core/KeldraCommonException.h"

namespace Vantro::Keldra::Common::SplashScreen {

void SplashScreenConfigModule::DescribeFields(engine::Fields<SplashScreenConfigModule>& f) {
  using M = SplashScreenConfigModule;
  // These strings are the names in the stored data and differ from the member names. A member can
  // be renamed freely, but changing a string parts existing data from its field.
  f.Add("FadeInDuration", &M::_fadeInDuration)
      .Add("WaitDuration", &M::_waitDuration)
      .Add("FadeOutDuration", &M::_fadeOutDuration)
      .Add("FadeInEase", &M::_fadeInEase)
      .Add("FadeOutEase", &M::_fadeOutEase)
      .Add("PrefabsToInstantiateBeforeFadeIn", &M::_prefabsBeforeFadeIn)
      .Add("PrefabsToInstantiateAfterFadeIn", &M::_prefabsAfterFadeIn)
      .Add("PrefabsToInstantiateBeforeFadeOut", &M::_prefabsBeforeFadeOut)
      .Add("PrefabsToInstantiateAfterFadeOut", &M::_prefabsAfterFadeOut)
      .Add("SceneLoadBehaviour", &M::_sceneLoadBehaviour)
      .Add("SceneToLoad", &M::_sceneToLoad);
}

// Returns a reference to the module's own list, so it must not be kept longer than the module
// lives.
const SplashScreenConfigModule::Templates& SplashScreenConfigModule::GetPrefabsToInstantiate(
    SplashScreenLifetimeStage lifetimeStage) const {
  switch (lifetimeStage) {
    case SplashScreenLifetimeStage::BeforeFadeIn:
      return _prefabsBeforeFadeIn;
    case SplashScreenLifetimeStage::AfterFadeIn:
      return _prefabsAfterFadeIn;
    case SplashScreenLifetimeStage::BeforeFadeOut:
      return _prefabsBeforeFadeOut;
    case SplashScreenLifetimeStage::AfterFadeOut:
      return _prefabsAfterFadeOut;
  }
  // Reached when the value matches no case above, such as a stray number cast to the enumeration.
  throw Core::KeldraCommonException::FromArgumentOutOfRange("lifetimeStage", lifetimeStage);
}

void SplashScreenConfigModule::Init() {
  const auto warnNegative = [this](std::string_view field, float seconds) {
    if (seconds < 0)
      engine::Log::Warning(fmt::format("{0}: {1} of '{2}' is {3}; a duration below 0 counts as 0.", TypeName,
                                       field, Name(), seconds));
  };
  warnNegative("FadeInDuration", _fadeInDuration);
  warnNegative("WaitDuration", _waitDuration);
  warnNegative("FadeOutDuration", _fadeOutDuration);
  const auto warnUnknownEase = [this](std::string_view field, engine::Ease ease) {
    const int value = static_cast<int>(ease);
    // Curves are numbered from 0, so kEaseCount itself is already out of range.
    if (value < 0 || value >= engine::kEaseCount)
      engine::Log::Warning(
          fmt::format("{0}: {1} of '{2}' is {3}, which is no easing curve; it counts as Linear.", TypeName,
                      field, Name(), value));
  };
  warnUnknownEase("FadeInEase", _fadeInEase);
  warnUnknownEase("FadeOutEase", _fadeOutEase);
}

}  // namespace Vantro::Keldra::Common::SplashScreen
