#pragma once
// The framework's entry point: loads the module registry and bootstraps its modules.

namespace Vantro::Keldra::Common::ModuleManagement {

class Bootstrapper {
 public:
  Bootstrapper() = delete;

  // The engine's before-first-scene hook; the application registers it once, e.g.
  //   engine::Engine::AddBeforeFirstSceneHook(&Bootstrapper::StartupHook);
  // Exceptions propagate to the engine: the start-up failed.
  static void StartupHook();

 private:
  // ModuleRegistry::Load(), then both bootstrap passes over it.
  static void Bootstrap();
};

}  // namespace Vantro::Keldra::Common::ModuleManagement
