#pragma once
// The splash scene's controller: when first started it fades the logo in, holds it, fades it out
// and then acts on the configured scene load behaviour. It announces the four lifetime stages on the
// event bus, in order, and creates each stage's configured templates right after the announcement.
// Everything it does is configured by the SplashScreenConfigModule.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/routine/Coroutine.h"
#include "engine/tween/Ease.h"
#include "framework/events/SplashScreenEvents.h"

namespace engine {
class CanvasGroup;
class TweenHandle;
}  // namespace engine

namespace Vantro::Keldra::Common::SplashScreen {

class SplashScreenConfigModule;

class SplashScreenController final : public engine::MonoBehaviour {
 public:
  SplashScreenController() = default;

  void Start() override;

  static void DescribeFields(engine::Fields<SplashScreenController>& f);

 private:
  // Looked up on every use: raises the no-instance exception when no module is registered.
  static SplashScreenConfigModule& Config();

  engine::Coroutine SplashRoutine();
  // Announces `stage` (this controller as sender), then copies the stage's templates into the
  // active scene at their own positions and rotations, in order.
  void HandleLifetimeStage(SplashScreenLifetimeStage stage);
  // Tweens the logo's opacity from its current value to `endAlpha` on the tweening library's clock.
  engine::TweenHandle FadeLogo(float endAlpha, float duration, engine::Ease ease);
  void LoadNextScene();

  // The group whose opacity the routine animates; configured in the splash scene. Without one the
  // routine keeps its timings and stages (an error says what is missing).
  engine::Ref<engine::CanvasGroup> logo;
};

}  // namespace Vantro::Keldra::Common::SplashScreen
