#include "app/Registration.h"

#include "ads/AdsTypes.h"
#include "analytics/AnalyticsTypes.h"
#include "engine/Engine.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/EngineTypes.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/StartupAndSplashTypes.h"
#include "framework/menus/RegisterMenuTypes.h"
#include "framework/modules/Bootstrapper.h"
#include "framework/singletons/RegisterSingletonTypes.h"
#include "framework/state_machine/RegisterStateMachineTypes.h"
#include "game/GameCoreTypes.h"
#include "game/flow/RegisterFlowTypes.h"
#include "game/screen/ScreenAndRewardTypes.h"
#include "levels/LevelTypes.h"
#include "sdk/SdkTypes.h"
#include "utility/UtilityTypes.h"

namespace digest::app {

void RegisterAllTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterRenderTypes();
  engine::RegisterAudioTypes();
  engine::RegisterUiTypes();
  engine::RegisterPhysicsTypes();
  sdk::RegisterSdkTypes();
  WaveloSDK::RegisterAnalyticsTypes();
  Vantro::Keldra::Common::RegisterFrameworkTypes();
  Vantro::Keldra::Common::RegisterStartupAndSplashTypes();
  Vantro::Keldra::Common::RegisterSingletonTypes();
  Vantro::Keldra::Common::MenuManagement::RegisterMenuTypes();
  Vantro::Keldra::StateMachine::RegisterStateMachineTypes();
  Vantro::Game::RegisterFlowTypes();
  Vantro::Keldra::Common::LevelManagement::RegisterLevelTypes();
  Vantro::Keldra::Common::Utility::RegisterUtilityTypes();
  RegisterGameCoreTypes();
  Vantro::Game::RegisterScreenAndRewardTypes();
  RegisterAdsTypes();
}

void InstallStartupHooks() {
  engine::Engine::AddBeforeFirstSceneHook(
      &Vantro::Keldra::Common::ModuleManagement::Bootstrapper::StartupHook);
}

}  // namespace digest::app
