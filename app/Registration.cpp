#include "app/Registration.h"

#include "engine/core/Engine.h"
#include "engine/data/EngineTypes.h"
#include "engine/render/RenderTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/modules/Bootstrapper.h"

namespace digest::app {

void RegisterAllTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterRenderTypes();
  Vantro::Keldra::Common::RegisterFrameworkTypes();
}

void InstallStartupHooks() {
  engine::Engine::ClearStartupHooks();
  engine::Engine::AddBeforeFirstSceneHook(&Vantro::Keldra::Common::ModuleManagement::Bootstrapper::StartupHook);
}

}  // namespace digest::app
