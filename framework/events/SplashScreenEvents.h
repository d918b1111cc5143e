/*
 * Names four points around a splash screen's fades, gives each a text form through EnumName, and
 * wraps one in an immutable event.
 */
#pragma once
// The splash screen's lifetime stages and their announcement.
#include <cstdint>
#include <string_view>

#include "framework/core/EnumName.h"

namespace Vantro::Keldra::Common::SplashScreen {

// The explicit values rise in stage order, so comparing two stages compares their positions. A new
// stage also needs a case in EnumName below.
enum class SplashScreenLifetimeStage : int32_t {
  BeforeFadeIn = 0,
  AfterFadeIn = 1,
  BeforeFadeOut = 2,
  AfterFadeOut = 3,
};

}  // namespace Vantro::Keldra::Common::SplashScreen

namespace Vantro::Keldra::Common::Core {
// A specialisation must be declared in a namespace enclosing its primary template, hence the
// switch to Core between the two SplashScreen blocks.
template <>
struct EnumName<SplashScreen::SplashScreenLifetimeStage> {
  static constexpr std::string_view Of(SplashScreen::SplashScreenLifetimeStage stage) {
    switch (stage) {
      case SplashScreen::SplashScreenLifetimeStage::BeforeFadeIn:
        return "BeforeFadeIn";
      case SplashScreen::SplashScreenLifetimeStage::AfterFadeIn:
        return "AfterFadeIn";
      case SplashScreen::SplashScreenLifetimeStage::BeforeFadeOut:
        return "BeforeFadeOut";
      case SplashScreen::SplashScreenLifetimeStage::AfterFadeOut:
        return "AfterFadeOut";
    }
    // Reached only by a value outside the four, such as 4 cast to the enum; the result is an empty
    // view, not an error.
    return {};
  }
};
}  // namespace Vantro::Keldra::Common::Core

namespace Vantro::Keldra::Common::SplashScreen::Events {

class SplashScreenLifetimeEvent {
 public:
  explicit SplashScreenLifetimeEvent(SplashScreenLifetimeStage lifetimeStage)
      : _lifetimeStage(lifetimeStage) {}

  [[nodiscard]] SplashScreenLifetimeStage LifetimeStage() const { return _lifetimeStage; }

  template <class V>
  static void VisitMembers(V&& v) {
    v.Property("LifetimeStage", &SplashScreenLifetimeEvent::LifetimeStage);
  }

 private:
  const SplashScreenLifetimeStage _lifetimeStage;
};

}  // namespace Vantro::Keldra::Common::SplashScreen::Events
