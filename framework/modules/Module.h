#pragma once
// A configuration module: a configuration asset filled from stored data and bootstrapped once at
// start-up by the ModuleRegistry, in two passes.
#include "engine/core/ScriptableObject.h"

namespace Vantro::Keldra::Common::ModuleManagement {

class Module : public engine::ScriptableObject {
 public:
  ~Module() override = default;

 protected:
  Module() = default;

 private:
  // Only the registry bootstraps modules, and only the framework bases override these two.
  friend class ModuleRegistry;

  // First pass. Default: Init().
  virtual void Bootstrap() { Init(); }
  // Second pass, after every module's first pass. Default: InitSecondPass().
  virtual void BootstrapSecondPass() { InitSecondPass(); }

 protected:
  // First-pass initialisation of a concrete module. Singleton modules listed earlier are reachable.
  virtual void Init() {}
  // Second-pass initialisation. Every singleton module of the registry is reachable.
  virtual void InitSecondPass() {}
};

}  // namespace Vantro::Keldra::Common::ModuleManagement
