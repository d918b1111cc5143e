#include "game/screen/ScreenAndRewardTypes.h"

#include <string>

#include "engine/data/EngineTypes.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/modules/Module.h"
#include "game/rewarded/BonusBarUI.h"
#include "game/rewarded/RewardedManager.h"
#include "game/rewarded/RewardedPopUp.h"
#include "game/screen/GameConfig.h"
#include "game/screen/UiManager.h"

namespace Vantro::Game {

namespace {
// Other registration functions may have registered a class already (the game core registers the
// UiManager too): the first registration stays.
template <typename T, typename Base>
void RegisterOnce(std::string_view name) {
  if (!engine::TypeRegistry::Find(typeid(T))) engine::TypeRegistry::Register<T, Base>(std::string(name));
}
}  // namespace

void RegisterScreenAndRewardTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterRenderTypes();             // LegacyAnimation
  engine::RegisterUiTypes();                 // Button, Image, Text, EventSystem
  Keldra::Common::RegisterFrameworkTypes();  // Module
  // The singleton base is a template that stores nothing: UiManager registers over MonoBehaviour.
  RegisterOnce<UiManager, engine::MonoBehaviour>("UiManager");
  RegisterOnce<RewardedManager, engine::MonoBehaviour>("RewardedManager");
  RegisterOnce<RewardedPopUp, engine::MonoBehaviour>("RewardedPopUp");
  RegisterOnce<BonusBarUI, engine::MonoBehaviour>("BonusBarUI");
  RegisterOnce<Core::GameConfig, Keldra::Common::ModuleManagement::Module>(Core::GameConfig::TypeName);
}

}  // namespace Vantro::Game
