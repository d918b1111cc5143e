#pragma once
// The splash screen's configuration: timings and curves of the logo's fades, the object templates
// created at each lifetime stage, and the scene loaded afterwards. Read by SplashScreenController.
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/tween/Ease.h"
#include "framework/events/SplashScreenEvents.h"
#include "framework/modules/SingletonModule.h"
#include "framework/splash/SplashSceneLoadBehaviour.h"
#include "engine/scene/SceneReference.h"

namespace engine {
class GameObject;
}

namespace Vantro::Keldra::Common::SplashScreen {

class SplashScreenConfigModule final : public ModuleManagement::SingletonModule<SplashScreenConfigModule> {
 public:
  static constexpr std::string_view TypeName = "SplashScreenConfigModule";
  static constexpr std::string_view MenuName = "Vantro/SplashScreenConfigModule";

  using Templates = std::vector<engine::Ref<engine::GameObject>>;

  SplashScreenConfigModule() = default;

  // Seconds; values below 0 count as 0.
  [[nodiscard]] float FadeInDuration() const { return _fadeInDuration; }
  [[nodiscard]] float WaitDuration() const { return _waitDuration; }
  [[nodiscard]] float FadeOutDuration() const { return _fadeOutDuration; }
  [[nodiscard]] engine::Ease FadeInEase() const { return _fadeInEase; }
  [[nodiscard]] engine::Ease FadeOutEase() const { return _fadeOutEase; }
  [[nodiscard]] const Templates& PrefabsToInstantiateBeforeFadeIn() const { return _prefabsBeforeFadeIn; }
  [[nodiscard]] const Templates& PrefabsToInstantiateAfterFadeIn() const { return _prefabsAfterFadeIn; }
  [[nodiscard]] const Templates& PrefabsToInstantiateBeforeFadeOut() const { return _prefabsBeforeFadeOut; }
  [[nodiscard]] const Templates& PrefabsToInstantiateAfterFadeOut() const { return _prefabsAfterFadeOut; }
  [[nodiscard]] SplashSceneLoadBehaviour SceneLoadBehaviour() const { return _sceneLoadBehaviour; }
  [[nodiscard]] const engine::SceneReference& SceneToLoad() const { return _sceneToLoad; }

  // The templates of `lifetimeStage`; any other value raises
  // KeldraCommonException::FromArgumentOutOfRange("lifetimeStage", value).
  [[nodiscard]] const Templates& GetPrefabsToInstantiate(SplashScreenLifetimeStage lifetimeStage) const;

  static void DescribeFields(engine::Fields<SplashScreenConfigModule>& f);

 protected:
  // Warns about stored values the splash routine can only read one way (negative durations,
  // numbers that are no easing curve), naming the field, so the data's owner can fix them.
  void Init() override;

 private:
  // Written only when the stored data is loaded; stored under the property names.
  float _fadeInDuration = 0.5f;
  float _waitDuration = 2.0f;
  float _fadeOutDuration = 0.5f;
  engine::Ease _fadeInEase = engine::Ease::Linear;
  engine::Ease _fadeOutEase = engine::Ease::Linear;
  Templates _prefabsBeforeFadeIn;
  Templates _prefabsAfterFadeIn;
  Templates _prefabsBeforeFadeOut;
  Templates _prefabsAfterFadeOut;
  SplashSceneLoadBehaviour _sceneLoadBehaviour = SplashSceneLoadBehaviour::SceneWithBuildIndexOne;
  engine::SceneReference _sceneToLoad;
};

}  // namespace Vantro::Keldra::Common::SplashScreen
