#pragma once
// A scene component that exists once in the loaded scenes, reached through T::Instance():
//   class ScoreManager : public Vantro::Keldra::Common::SceneSingleton<ScoreManager> { ... };
// The first read finds the instance, or creates one in the active scene. The instance belongs to
// its scene: once it is destroyed (with its scene or on its own) the next read searches again.
// Once the application quits, Instance() returns an empty reference, so shutdown code never
// creates a singleton anew.
#include <fmt/format.h>

#include <mutex>
#include <string>

#include "engine/RunLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "engine/log/Log.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"

namespace Vantro::Keldra::Common {

template <typename T>
class SceneSingleton : public engine::MonoBehaviour {
 public:
  // The one active T of the loaded scenes, created when there is none. With two or more, logs an
  // error and returns the first found. Empty, with a warning, once the application quits.
  [[nodiscard]] static engine::Ref<T> Instance() {
    if (ApplicationIsQuitting()) {
      engine::Log::Warning(
          fmt::format("[SceneSingleton ({0})] Application is quitting! Returning null instead of '{1}'.",
                      SceneName(), TypeName()));
      return {};
    }
    std::lock_guard<std::recursive_mutex> guard(Lock);
    if (_instance) return _instance;
    _instance = engine::FindFirstObjectByType<T>();
    if (engine::FindObjectsByType<T>().size() >= 2) {
      engine::Log::Error(fmt::format(
          "[SceneSingleton ({0})] Something went really wrong - there should never be more than 1 "
          "singleton! Reopening the scene might fix it.",
          SceneName()));
      return _instance;
    }
    if (!_instance) {
      // Named before the component is added, so its own creation step already sees the name.
      engine::GameObject* holder = engine::GameObject::Create("(scene singleton) " + TypeName());
      _instance = holder->AddComponent<T>();
      engine::Log::Info(fmt::format(
          "[SceneSingleton ({0})] An instance of {1} is needed in the scene, so '{2}' was created.",
          SceneName(), TypeName(), holder->Name()));
    } else {
      engine::Log::Info(fmt::format("[SceneSingleton ({0})] Using instance already created: {1}", SceneName(),
                                    _instance->gameObject()->Name()));
    }
    return _instance;
  }

  // From now on Instance() of T returns empty. A derived class that overrides this calls it too.
  void OnApplicationQuit() override { engine::RunLocal<RunState>()._applicationIsQuitting = true; }

 protected:
  SceneSingleton() = default;

 private:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().name(); }
  static const std::string& TypeName() { return engine::TypeFullName<T>(); }

  // Not owned: the scene owns the component. Reads empty once it is destroyed.
  inline static engine::Ref<T> _instance;
  // Re-entrant: the creation of T inside Instance() may run code that reads Instance() again.
  inline static std::recursive_mutex Lock;
  // The quitting flag is the run's: set by this run's quit, never reset, and a new engine starts
  // without it (a type of its own per T, so each T has its flag).
  struct RunState {
    bool _applicationIsQuitting = false;
  };
  static bool ApplicationIsQuitting() {
    const RunState* state = engine::RunLocalIfRunning<RunState>();
    return state && state->_applicationIsQuitting;
  }
};

}  // namespace Vantro::Keldra::Common
