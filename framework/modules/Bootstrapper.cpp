/*
 * Passes the engine's start-up hook on to a freshly loaded registry, which runs both module
 * passes.
 */
#include "framework/modules/Bootstrapper.h"

#include "framework/modules/ModuleRegistry.h"

namespace Vantro::Keldra::Common::ModuleManagement {

void Bootstrapper::StartupHook() {
  Bootstrap();
}

void Bootstrapper::Bootstrap() {
  ModuleRegistry::Load().Bootstrap();
}

}  // namespace Vantro::Keldra::Common::ModuleManagement
