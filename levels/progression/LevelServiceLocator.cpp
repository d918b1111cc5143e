/*
 * Guards three slots for active modules with two kinds of call. Each Register call compares the
 * newcomer with the module its slot now reads as active, then warns, throws, or logs and stores
 * it. Each Require call turns an empty slot into an exception, so its callers get a reference and
 * need no null check. Registering a loader also plugs a hook into LevelStartEvent, which asks the
 * locator for the active loader.
 */
#include "levels/progression/LevelServiceLocator.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/TypeName.h"
#include "engine/log/Log.h"
#include "framework/core/KeldraCommonException.h"
#include "framework/events/LevelEvents.h"
#include "levels/progression/ProgressionManager.h"

namespace Vantro::Keldra::Common::LevelManagement {
namespace {

// The short name of an object's run-time class, as the type-name formatter writes it.
std::string RuntimeTypeName(const std::type_info& type) {
  // __cxa_demangle sets status to 0 on success and returns a malloc'd buffer, so the unique_ptr
  // releases it with std::free rather than delete.
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // When demangling fails, the raw type.name() goes through the same two steps, so the log line
  // still gets a name.
  return engine::ShortenTypeName(
      engine::FullTypeName(status == 0 && demangled ? demangled.get() : type.name()));
}

// LevelStartEvent::CurrentLevel reads the active loader through this hook.
LevelStartEvent CurrentLevelOfActiveLoader() {
  // Looks the loader up at call time instead of remembering one, so the hook follows a later
  // change of the active loader; with none active, the exception from RequireActiveLoader passes
  // through.
  const Loaders::ILevelLoader& loader = LevelServiceLocator::Instance().RequireActiveLoader();
  return LevelStartEvent(loader.CurrentLevelIndex(), loader.VirtualCurrentLevelIndex());
}

}  // namespace

ProgressionManager* LevelServiceLocator::ActiveProgressionManager() const {
  return _activeProgressionManager.Get();
}

void LevelServiceLocator::SetActiveProgressionManager(ProgressionManager* manager) {
  _activeProgressionManager = engine::Ref<ProgressionManager>(manager);
}

Loaders::ILevelLoader& LevelServiceLocator::RequireActiveLoader() const {
  if (Loaders::ILevelLoader* loader = ActiveLoader()) return *loader;
  throw Core::KeldraCommonException(
      "LevelServiceLocator: No level loader is registered! Make sure a level loader is listed on the "
      "ModuleRegistry after the LevelServiceLocator.");
}

Databases::ILevelDatabase& LevelServiceLocator::RequireActiveDatabase() const {
  if (Databases::ILevelDatabase* database = ActiveDatabase()) return *database;
  throw Core::KeldraCommonException(
      "LevelServiceLocator: No level database is registered! Make sure a level database is listed on the "
      "ModuleRegistry; it registers itself in the second bootstrap pass.");
}

ProgressionManager& LevelServiceLocator::RequireActiveProgressionManager() const {
  if (ProgressionManager* manager = ActiveProgressionManager()) return *manager;
  throw Core::KeldraCommonException(
      "LevelServiceLocator: No progression manager is registered! Make sure a ProgressionManager is listed "
      "on "
      "the ModuleRegistry after the LevelServiceLocator.");
}

void LevelServiceLocator::RegisterActiveLoader(Loaders::ILevelLoader& levelLoader) {
  Loaders::ILevelLoader* active = ActiveLoader();
  // This test has to come before the one for a second loader: the same loader also makes active
  // non-null, and would otherwise throw instead of only warning.
  if (active == &levelLoader) {
    engine::Log::Warning(
        "LevelServiceLocator: The same level loader is trying to register itself again. Ignoring.");
    return;
  }
  // active reads as null again once the earlier loader is destroyed, so a successor can then
  // register without an exception.
  if (active)
    throw Core::KeldraCommonException(
        "LevelServiceLocator: Multiple level loaders detected! Check the module registry and make sure there "
        "is "
        "only one level loader registered.");
  // typeid on a reference to a polymorphic interface yields the class of the actual object, so the
  // log names the concrete loader, not ILevelLoader.
  engine::Log::Info("LevelServiceLocator: Registering level loader (" + RuntimeTypeName(typeid(levelLoader)) +
                    ")");
  SetActiveLoader(&levelLoader);
  // Only registration installs this hook; SetActiveLoader alone changes which loader the hook
  // finds.
  LevelStartEvent::SetCurrentLevelSource(&CurrentLevelOfActiveLoader);
}

void LevelServiceLocator::RegisterActiveDatabase(Databases::ILevelDatabase& levelDatabase) {
  Databases::ILevelDatabase* active = ActiveDatabase();
  if (active == &levelDatabase) {
    engine::Log::Warning(
        "LevelServiceLocator: The same level database is trying to register itself again. Ignoring.");
    return;
  }
  if (active)
    throw Core::KeldraCommonException(
        "LevelServiceLocator: Multiple level databases detected! Check the module registry and make sure "
        "there is "
        "only one level database registered.");
  engine::Log::Info("LevelServiceLocator: Registering level database (" +
                    RuntimeTypeName(typeid(levelDatabase)) + ")");
  SetActiveDatabase(&levelDatabase);
}

void LevelServiceLocator::RegisterActiveProgressionManager(ProgressionManager& progressionManager) {
  ProgressionManager* active = ActiveProgressionManager();
  if (active == &progressionManager) {
    engine::Log::Warning(
        "LevelServiceLocator: The same progression manager is trying to register itself again. Ignoring.");
    return;
  }
  if (active)
    throw Core::KeldraCommonException(
        "LevelServiceLocator: Multiple progression managers detected! Check the module registry and make "
        "sure "
        "there is only one progression manager registered.");
  engine::Log::Info("LevelServiceLocator: Registering progression manager (" +
                    RuntimeTypeName(typeid(progressionManager)) + ")");
  SetActiveProgressionManager(&progressionManager);
}

}  // namespace Vantro::Keldra::Common::LevelManagement
