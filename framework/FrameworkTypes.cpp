/*
 * Enters the framework's stored classes in the engine's type registry, each paired with a stored
 * name and a registered base. The calls are grouped by area, and a framework class used as a base
 * comes before those built on it: Module before the modules, InitActionComponent before
 * DestroyOnInit. Each entry is made only if absent, so a repeated call leaves the existing ones
 * alone. RegisterStartupAndSplashTypes calls this first, so that Module is in place for its own
 * entries.
 */
#include "framework/FrameworkTypes.h"

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/ScriptableObject.h"
#include "engine/data/TypeRegistry.h"
#include "framework/configuration/StartupConfigurationPreset.h"
#include "framework/configuration/StartupConfigurator.h"
#include "framework/event_bus/EventBusConfigModule.h"
#include "framework/menus/MenuBase.h"
#include "framework/menus/MenuManager.h"
#include "framework/modules/Module.h"
#include "framework/modules/ModuleRegistry.h"
#include "framework/singletons/DestroyOnInit.h"
#include "framework/singletons/GlobalComponentSurrogate.h"
#include "framework/singletons/InitActionComponent.h"
#include "framework/singletons/SceneComponentSurrogate.h"
#include "framework/splash/SplashScreenConfigModule.h"
#include "framework/splash/SplashScreenController.h"
#include "framework/state_machine/State.h"
#include "framework/state_machine/StateMachine.h"

namespace Vantro::Keldra::Common {

void RegisterFrameworkTypes() {
  using engine::MonoBehaviour;
  using engine::ScriptableObject;
  using engine::TypeRegistry;
  using ModuleManagement::Module;
  // modules/ and event_bus/
  TypeRegistry::RegisterIfAbsent<Module, ScriptableObject>("Module");
  // The name is taken from the class's own constant, so code and registry cannot drift apart. The
  // std::string is spelled out because a string_view does not convert to one implicitly.
  TypeRegistry::RegisterIfAbsent<ModuleManagement::ModuleRegistry, ScriptableObject>(
      std::string(ModuleManagement::ModuleRegistry::TypeName));
  TypeRegistry::RegisterIfAbsent<EventBus::EventBusConfigModule, Module>(
      std::string(EventBus::EventBusConfigModule::TypeName));
  // configuration/ and splash/
  TypeRegistry::RegisterIfAbsent<Configuration::StartupConfigurationPreset, ScriptableObject>(
      std::string(Configuration::StartupConfigurationPreset::TypeName));
  // The class derives from SingletonModule<StartupConfigurator>, but the entry names Module as
  // base: that template layer has no entry of its own.
  TypeRegistry::RegisterIfAbsent<Configuration::StartupConfigurator, Module>(
      std::string(Configuration::StartupConfigurator::TypeName));
  TypeRegistry::RegisterIfAbsent<SplashScreen::SplashScreenConfigModule, Module>(
      std::string(SplashScreen::SplashScreenConfigModule::TypeName));
  // This name is a literal that RegisterStartupAndSplashTypes repeats, so a change must be made in
  // both places.
  TypeRegistry::RegisterIfAbsent<SplashScreen::SplashScreenController, MonoBehaviour>(
      "SplashScreenController");
  // menus/: concrete menus register over "Menu"
  TypeRegistry::RegisterIfAbsent<MenuManagement::Menu<>, MonoBehaviour>("Menu");
  TypeRegistry::RegisterIfAbsent<MenuManagement::MenuManager, MonoBehaviour>("MenuManager");
  // singletons/: the singleton bases are templates and store nothing
  TypeRegistry::RegisterIfAbsent<Utility::GlobalComponentSurrogate, MonoBehaviour>(
      "GlobalComponentSurrogate");
  TypeRegistry::RegisterIfAbsent<Utility::SceneComponentSurrogate, MonoBehaviour>("SceneComponentSurrogate");
  TypeRegistry::RegisterIfAbsent<Utility::InitActionComponent, MonoBehaviour>("InitActionComponent");
  // The base here is InitActionComponent, registered just above, not MonoBehaviour as for its
  // neighbours.
  TypeRegistry::RegisterIfAbsent<Utility::DestroyOnInit, Utility::InitActionComponent>("DestroyOnInit");
  // state_machine/: qualified, as the game's own machine is stored as "StateMachine"
  TypeRegistry::RegisterIfAbsent<Keldra::StateMachine::State, MonoBehaviour>("State");
  TypeRegistry::RegisterIfAbsent<Keldra::StateMachine::StateMachine, MonoBehaviour>(
      "Vantro.Keldra.StateMachine.StateMachine");
}

}  // namespace Vantro::Keldra::Common
