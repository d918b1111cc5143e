/*
 * Prepares a new engine by calling each module's own registration function for its serializer
 * types and by adding the start-up hooks. A new type belongs in its module's function; only a new
 * module needs a line here.
 */
#include "app/Registration.h"

#include "ads/AdsTypes.h"
#include "analytics/AnalyticsTypes.h"
#include "debug/DebugTypes.h"
#include "engine/Engine.h"
#include "framework/FrameworkTypes.h"
#include "framework/modules/Bootstrapper.h"
#include "game/GameTypes.h"
#include "levels/LevelTypes.h"
#include "sdk/SdkTypes.h"
#include "utility/UtilityTypes.h"

namespace digest::app {

// One function per top-level folder; the engine registered its own classes when it was made.
void RegisterAllTypes() {
  sdk::RegisterSdkTypes();
  Vantro::Keldra::Common::RegisterFrameworkTypes();
  Vantro::Keldra::Common::LevelManagement::RegisterLevelTypes();
  Vantro::Keldra::Common::Utility::RegisterUtilityTypes();
  Vantro::Game::RegisterGameTypes();
  RegisterAdsTypes();
  WaveloSDK::RegisterAnalyticsTypes();
  Vantro::Keldra::Common::RegisterDebugTypes();
}

void InstallStartupHooks() {
  // Handed over as a function pointer, not called here, and added ahead of the debug menu's hook;
  // keep that order.
  engine::Engine::AddBeforeFirstSceneHook(
      &Vantro::Keldra::Common::ModuleManagement::Bootstrapper::StartupHook);
  Vantro::Keldra::Common::InstallDebugMenuHook();
}

}  // namespace digest::app
