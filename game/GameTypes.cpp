/*
 * Fills the type registry with the game's stored classes, pairing each with the base it is
 * registered over and the name it is stored under. The framework types go in first because Module,
 * State and the framework's machine serve as bases further down. Two classes are called
 * StateMachine: the game's own takes the short name and is registered over the framework's, which
 * is stored under its qualified name.
 */
#include "game/GameTypes.h"

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/data/TypeRegistry.h"
#include "framework/FrameworkTypes.h"
#include "framework/modules/Module.h"
#include "framework/state_machine/State.h"
#include "framework/state_machine/StateMachine.h"
#include "game/digestion/BoostIndicator.h"
#include "game/digestion/Bowel.h"
#include "game/flow/GameplayState.h"
#include "game/flow/StateMachine.h"
#include "game/flow/States.h"
#include "game/flow/TapToPlayState.h"
#include "game/flow/WinState.h"
#include "game/payout/SplineNumberSpawner.h"
#include "game/rewarded/BonusBarUI.h"
#include "game/rewarded/RewardedManager.h"
#include "game/rewarded/RewardedPopUp.h"
#include "game/score/MoneyView.h"
#include "game/score/OfflineEarnings.h"
#include "game/score/ScoreManager.h"
#include "game/screen/GameConfig.h"
#include "game/screen/GameSounds.h"
#include "game/screen/UiManager.h"
#include "game/upgrades/UpgradeButton.h"
#include "game/upgrades/UpgradeButtonView.h"
#include "game/upgrades/UpgradeManager.h"

namespace Vantro::Game {

// Covers the eleven components of RegisterGameCoreTypes() under the same names and adds nine more:
// the configuration, the rewarded classes and the flow classes. A name changed in one function has
// to change in the other, or the stored name would depend on which ran first.
void RegisterGameTypes() {
  using engine::MonoBehaviour;
  using engine::TypeRegistry;
  using Keldra::StateMachine::State;
  Keldra::Common::RegisterFrameworkTypes();  // Module, State and the framework's state machine
  // The singleton bases are templates that store nothing: the singletons register over MonoBehaviour.
  // digestion/, payout/
  TypeRegistry::RegisterIfAbsent<Bowel, MonoBehaviour>("Bowel");
  TypeRegistry::RegisterIfAbsent<BoostIndicator, MonoBehaviour>("BoostIndicator");
  TypeRegistry::RegisterIfAbsent<SplineNumberSpawner, MonoBehaviour>("SplineNumberSpawner");
  // score/
  TypeRegistry::RegisterIfAbsent<ScoreManager, MonoBehaviour>("ScoreManager");
  TypeRegistry::RegisterIfAbsent<MoneyView, MonoBehaviour>("MoneyView");
  TypeRegistry::RegisterIfAbsent<OfflineEarnings, MonoBehaviour>("OfflineEarnings");
  // screen/
  TypeRegistry::RegisterIfAbsent<UiManager, MonoBehaviour>("UiManager");
  TypeRegistry::RegisterIfAbsent<GameSounds, MonoBehaviour>("GameSounds");
  // Registered over Module instead of MonoBehaviour, and its stored name comes from the class's
  // own constant, so that is the place to change it.
  TypeRegistry::RegisterIfAbsent<Core::GameConfig, Keldra::Common::ModuleManagement::Module>(
      std::string(Core::GameConfig::TypeName));
  // upgrades/
  TypeRegistry::RegisterIfAbsent<UpgradeButton, MonoBehaviour>("UpgradeButton");
  TypeRegistry::RegisterIfAbsent<UpgradeButtonView, MonoBehaviour>("UpgradeButtonView");
  TypeRegistry::RegisterIfAbsent<UpgradeManager, MonoBehaviour>("UpgradeManager");
  // rewarded/
  TypeRegistry::RegisterIfAbsent<RewardedManager, MonoBehaviour>("RewardedManager");
  TypeRegistry::RegisterIfAbsent<RewardedPopUp, MonoBehaviour>("RewardedPopUp");
  TypeRegistry::RegisterIfAbsent<BonusBarUI, MonoBehaviour>("BonusBarUI");
  // flow/
  TypeRegistry::RegisterIfAbsent<StateMachine, Keldra::StateMachine::StateMachine>("StateMachine");
  // State is the framework's class here, through the using line at the top of the function.
  TypeRegistry::RegisterIfAbsent<TapToPlayState, State>("TapToPlayState");
  TypeRegistry::RegisterIfAbsent<GameplayState, State>("GameplayState");
  TypeRegistry::RegisterIfAbsent<WinState, State>("WinState");
  // Registered straight over MonoBehaviour, unlike the three states before it.
  TypeRegistry::RegisterIfAbsent<States, MonoBehaviour>("States");
}

}  // namespace Vantro::Game
