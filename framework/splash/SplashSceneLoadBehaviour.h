#pragma once
// What the splash screen does once its last stage has passed.
#include <cstdint>
#include <string_view>

#include "framework/core/EnumName.h"

namespace Vantro::Keldra::Common::SplashScreen {

enum class SplashSceneLoadBehaviour : int32_t {
  Disabled = 0,                // load nothing; the splash scene stays
  SceneWithBuildIndexOne = 1,  // the scene at position 1 of the scene list
  CustomScene = 2,             // the configured SceneToLoad
};

}  // namespace Vantro::Keldra::Common::SplashScreen

namespace Vantro::Keldra::Common::Core {
template <>
struct EnumName<SplashScreen::SplashSceneLoadBehaviour> {
  static constexpr std::string_view Of(SplashScreen::SplashSceneLoadBehaviour behaviour) {
    switch (behaviour) {
      case SplashScreen::SplashSceneLoadBehaviour::Disabled:
        return "Disabled";
      case SplashScreen::SplashSceneLoadBehaviour::SceneWithBuildIndexOne:
        return "SceneWithBuildIndexOne";
      case SplashScreen::SplashSceneLoadBehaviour::CustomScene:
        return "CustomScene";
    }
    return {};
  }
};
}  // namespace Vantro::Keldra::Common::Core
