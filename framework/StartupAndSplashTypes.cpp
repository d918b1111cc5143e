/*
 * Registers the start-up configuration and splash screen classes on their own, for callers that
 * need these types by name. It runs the whole framework registration first, which supplies the
 * Module and engine bases used below.
 */
#include "framework/StartupAndSplashTypes.h"

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/ScriptableObject.h"
#include "engine/data/TypeRegistry.h"
#include "framework/FrameworkTypes.h"
#include "framework/configuration/StartupConfigurationPreset.h"
#include "framework/configuration/StartupConfigurator.h"
#include "framework/modules/Module.h"
#include "framework/splash/SplashScreenConfigModule.h"
#include "framework/splash/SplashScreenController.h"

namespace Vantro::Keldra::Common {

void RegisterStartupAndSplashTypes() {
  RegisterFrameworkTypes();  // Module and the engine's bases
  using Configuration::StartupConfigurationPreset;
  using Configuration::StartupConfigurator;
  using ModuleManagement::Module;
  using SplashScreen::SplashScreenConfigModule;
  using SplashScreen::SplashScreenController;
  // The call above already enters these same four classes with the same names and bases. Keep both
  // lists in step: a name or base changed in only one of them would make the two registrations
  // disagree.
  engine::TypeRegistry::Register<StartupConfigurationPreset, engine::ScriptableObject>(
      std::string(StartupConfigurationPreset::TypeName));
  engine::TypeRegistry::Register<StartupConfigurator, Module>(std::string(StartupConfigurator::TypeName));
  engine::TypeRegistry::Register<SplashScreenConfigModule, Module>(
      std::string(SplashScreenConfigModule::TypeName));
  engine::TypeRegistry::Register<SplashScreenController, engine::MonoBehaviour>("SplashScreenController");
}

}  // namespace Vantro::Keldra::Common
