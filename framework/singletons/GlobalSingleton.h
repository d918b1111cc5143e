#pragma once
// An application-wide component, reached through T::Instance():
//   class WaveloSDK : public Vantro::Keldra::Common::GlobalSingleton<WaveloSDK> { ... };
// The first T created (placed in a scene or made by Instance()) is kept across scene loads and
// stays the instance; every later T removes itself (the component only, never its object) as it
// is created. Once the application quits, Instance() returns an empty reference.
#include <fmt/format.h>

#include <mutex>
#include <string>

#include "engine/RunLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "engine/log/Log.h"
#include "engine/scene/Find.h"

namespace Vantro::Keldra::Common {

template <typename T>
class GlobalSingleton : public engine::MonoBehaviour {
 public:
  // The one active T of the loaded scenes (the persistent one included), created when there is
  // none. With two or more, logs an error and returns the first found. Empty, with a warning, once
  // the application quits.
  [[nodiscard]] static engine::Ref<T> Instance() { return Instance_Get(); }

  // Registers the first T and keeps it across scene loads; a later T destroys itself at once.
  // A derived class that overrides Awake calls this first and returns when IsAlive() is then
  // false: nothing of a destroyed duplicate may be touched.
  void Awake() override {
    std::lock_guard<std::recursive_mutex> guard(Lock);
    // An Instance() read before this Awake (an earlier component of the same scene file) may
    // already have found this very component: it is the instance, not a duplicate.
    if (!_instance || _instance.Get() == static_cast<T*>(this)) {
      engine::Ref<T> instance = Instance_Get();
      if (!instance) return;  // quitting: nothing to keep
      engine::DontDestroyOnLoad(instance.Get());
      engine::Log::Info(fmt::format("[GlobalSingleton] DontDestroyOnLoad called for '{0}' on '{1}'.",
                                    TypeName(), gameObject()->Name()));
      return;
    }
    engine::Log::Warning(fmt::format("[GlobalSingleton] Destroying duplicate of '{0}' on '{1}'.", TypeName(),
                                     gameObject()->Name()));
    engine::DestroyImmediate(this);  // last statement: this component is gone from here on
  }

  // From now on Instance() of T returns empty. A derived class that overrides this calls it too.
  void OnApplicationQuit() override { engine::RunLocal<RunState>()._applicationIsQuitting = true; }

 protected:
  GlobalSingleton() = default;

 private:
  static engine::Ref<T> Instance_Get() {
    if (ApplicationIsQuitting()) {
      engine::Log::Warning(fmt::format(
          "[GlobalSingleton] Application is quitting! Returning null instead of '{0}'.", TypeName()));
      return {};
    }
    std::lock_guard<std::recursive_mutex> guard(Lock);
    if (_instance) return _instance;
    _instance = engine::FindFirstObjectByType<T>();
    if (engine::FindObjectsByType<T>().size() >= 2) {
      engine::Log::Error(fmt::format(
          "[GlobalSingleton] There is more than one {0} in the scene! Reopening the scene might fix it.",
          TypeName()));
      return _instance;
    }
    if (!_instance) {
      // Named before the component is added, so its Awake (which runs inside AddComponent and
      // reads Instance() again under the same lock) already sees the name.
      engine::GameObject* holder = engine::GameObject::Create("(global singleton) " + TypeName());
      _instance = holder->AddComponent<T>();
      engine::Log::Info(
          fmt::format("[GlobalSingleton] An instance of {0} is needed in the scene, so '{1}' was created.",
                      TypeName(), holder->Name()));
    } else {
      engine::Log::Info(fmt::format("[GlobalSingleton] Using instance already created: '{0}' on '{1}'.",
                                    TypeName(), _instance->gameObject()->Name()));
    }
    return _instance;
  }

  static const std::string& TypeName() { return engine::TypeFullName<T>(); }

  // Not owned: the (persistent) scene owns the component. Reads empty once it is destroyed.
  inline static engine::Ref<T> _instance;
  // Re-entrant: Awake of a T created by Instance_Get reads Instance_Get again under this lock.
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
