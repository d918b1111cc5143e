/*
 * Plays the splash screen as one coroutine: Start() launches SplashRoutine(), which fades the logo
 * in, holds it, fades it out and then loads the next scene. Around those steps
 * HandleLifetimeStage() announces each stage on the event bus and creates the stage's templates.
 * Settings are fetched from the config module where they are needed, not copied at the start. A
 * missing logo or an empty template entry is logged and the sequence carries on.
 */
#include "framework/splash/SplashScreenController.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/EnumName.h"
#include "framework/core/KeldraCommonException.h"
#include "framework/event_bus/EventBus.h"
#include "framework/splash/SplashScreenConfigModule.h"

namespace Vantro::Keldra::Common::SplashScreen {
namespace {

constexpr std::string_view kLogPrefix = "SplashScreenController";
constexpr std::string_view kBehaviourField = "SceneLoadBehaviour";

void LogWillLoad(SplashSceneLoadBehaviour behaviour, const std::string& path) {
  engine::Log::Info(fmt::format("{0}: {1} is {2}. Will load scene at {3}.", kLogPrefix, kBehaviourField,
                                Core::EnumText(behaviour), path));
}

}  // namespace

void SplashScreenController::DescribeFields(engine::Fields<SplashScreenController>& f) {
  f.Add("logo", &SplashScreenController::logo);
}

void SplashScreenController::Start() {
  StartCoroutine(SplashRoutine());
}

SplashScreenConfigModule& SplashScreenController::Config() {
  return SplashScreenConfigModule::Instance();
}

engine::Coroutine SplashScreenController::SplashRoutine() {
  // Comes before the alpha is reset below, so this stage begins with the logo at whatever alpha
  // the scene gave it.
  HandleLifetimeStage(SplashScreenLifetimeStage::BeforeFadeIn);

  if (!logo)
    engine::Log::Error(fmt::format(
        "{0}: '{1}' has no logo to fade; the splash stages keep their timings. Set logo to the splash "
        "scene's CanvasGroup.",
        kLogPrefix, gameObject() ? gameObject()->Name() : std::string()));
  // The tween reads its starting value from the logo, so this makes the fade run from 0 to 1
  // whatever alpha was set before.
  if (logo) logo->SetAlpha(0.0f);
  const engine::TweenHandle fadeIn = FadeLogo(1.0f, Config().FadeInDuration(), Config().FadeInEase());
  co_await engine::WaitUntil{[fadeIn] { return fadeIn.IsFinished(); }};

  // Taken before the stage's objects are created, so creating them counts as part of the hold.
  const double holdEnd = engine::Time::RealtimeSinceStartup() + Config().WaitDuration();
  HandleLifetimeStage(SplashScreenLifetimeStage::AfterFadeIn);
  // With WaitDuration 2.0 and a clock at 10.0, holdEnd is 12.0; if creating the objects takes 0.3
  // seconds, about 1.7 remain to wait. A negative duration puts holdEnd in the past, so the
  // condition holds at once.
  co_await engine::WaitUntil{[holdEnd] { return engine::Time::RealtimeSinceStartup() > holdEnd; }};

  HandleLifetimeStage(SplashScreenLifetimeStage::BeforeFadeOut);
  const engine::TweenHandle fadeOut = FadeLogo(0.0f, Config().FadeOutDuration(), Config().FadeOutEase());
  co_await engine::WaitUntil{[fadeOut] { return fadeOut.IsFinished(); }};

  // Precedes the scene load, so this stage's event and templates are handled before the next scene
  // is requested.
  HandleLifetimeStage(SplashScreenLifetimeStage::AfterFadeOut);
  LoadNextScene();
}

void SplashScreenController::HandleLifetimeStage(SplashScreenLifetimeStage stage) {
  // Emitted before the templates are created, so a listener called during Emit cannot count on
  // finding this stage's objects.
  EventBus::EventBus<Events::SplashScreenLifetimeEvent>::Emit(this, Events::SplashScreenLifetimeEvent(stage));
  const SplashScreenConfigModule& config = Config();
  const SplashScreenConfigModule::Templates& templates = config.GetPrefabsToInstantiate(stage);
  for (size_t i = 0; i < templates.size(); ++i) {
    engine::GameObject* original = templates[i].Get();
    if (!original) {
      engine::Log::Error(
          fmt::format("{0}: template {1} of stage {2} on '{3}' refers to no object; nothing is "
                      "created for it.",
                      kLogPrefix, i, Core::EnumText(stage), config.Name()));
      // An empty entry costs only itself: with three templates and the second one empty, index 1
      // is logged and 0 and 2 are still created.
      continue;
    }
    engine::Instantiate(original, original->transform()->position(), original->transform()->rotation());
  }
}

engine::TweenHandle SplashScreenController::FadeLogo(float endAlpha, float duration, engine::Ease ease) {
  // Through the reference on every step, so a logo destroyed meanwhile only ends the animation.
  engine::Ref<engine::CanvasGroup> group = logo;
  // Without a logo the getter gives 0 and the setter does nothing, but the tween still runs for
  // its duration. That is what keeps the stage timings when no logo is set.
  return engine::Tweens::To([group] { return group ? group->alpha() : 0.0f; },
                            [group](float alpha) {
                              if (group) group->SetAlpha(alpha);
                            },
                            endAlpha, duration)
      .SetEase(ease);
}

// Ends in one of three ways: a scene load, a log entry with the splash scene left in place, or an
// exception for an unknown behaviour.
void SplashScreenController::LoadNextScene() {
  const SplashScreenConfigModule& config = Config();
  const SplashSceneLoadBehaviour behaviour = config.SceneLoadBehaviour();
  switch (behaviour) {
    case SplashSceneLoadBehaviour::CustomScene: {
      const std::string& path = config.SceneToLoad().ScenePath();
      if (path.empty()) {
        engine::Log::Error(
            fmt::format("{0}: {1} is {2}, but SceneToLoad names no scene path. Set SceneToLoad on "
                        "'{3}'.",
                        kLogPrefix, kBehaviourField, Core::EnumText(behaviour), config.Name()));
        return;
      }
      LogWillLoad(behaviour, path);
      engine::SceneManager::LoadScene(path, engine::LoadSceneMode::Single);
      return;
    }
    case SplashSceneLoadBehaviour::SceneWithBuildIndexOne: {
      // Positions count from 0, so 1 is the second scene in the list. A list with only the splash
      // scene yields an empty path and the error below, which reports a count of 1.
      const std::string path = engine::SceneManager::GetScenePathByBuildIndex(1);
      if (path.empty()) {
        engine::Log::Error(
            fmt::format("{0}: {1} is {2}, but the scene list holds no scene at position 1 ({3} "
                        "scenes). Add the game's scene after the splash scene.",
                        kLogPrefix, kBehaviourField, Core::EnumText(behaviour),
                        engine::SceneManager::BuildScenes().size()));
        return;
      }
      LogWillLoad(behaviour, path);
      engine::SceneManager::LoadScene(path, engine::LoadSceneMode::Single);
      return;
    }
    case SplashSceneLoadBehaviour::Disabled:
      engine::Log::Info(fmt::format("{0}: {1} is {2}. Will not perform any scene load operations.",
                                    kLogPrefix, kBehaviourField, Core::EnumText(behaviour)));
      return;
  }
  // Each case above returns, so only a number outside the enumeration, such as a stored 3, gets
  // here.
  throw Core::KeldraCommonException::FromArgumentOutOfRange(kBehaviourField, behaviour);
}

}  // namespace Vantro::Keldra::Common::SplashScreen
