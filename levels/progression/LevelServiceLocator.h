#pragma once
// Holds the one active level loader, level database and progression manager. The level modules
// register themselves here during start-up (loader and progression manager in the first pass,
// database in the second), so the locator must be listed before them on the ModuleRegistry.
// Nothing unregisters; the references are not owned and read as empty once their module is gone.
#include <string_view>

#include "engine/core/Object.h"
#include "framework/modules/SingletonModule.h"
#include "levels/interfaces/ILevelDatabase.h"
#include "levels/interfaces/ILevelLoader.h"

namespace Vantro::Keldra::Common::LevelManagement {

class ProgressionManager;

class LevelServiceLocator final : public ModuleManagement::SingletonModule<LevelServiceLocator> {
 public:
  static constexpr std::string_view TypeName = "LevelServiceLocator";
  static constexpr std::string_view MenuName = "Vantro/LevelServiceLocator";

  LevelServiceLocator() = default;

  // Null until registered (or once the registered module is destroyed).
  [[nodiscard]] Loaders::ILevelLoader* ActiveLoader() const { return _activeLoader.Get(); }
  void SetActiveLoader(Loaders::ILevelLoader* loader) { _activeLoader.Set(loader); }
  [[nodiscard]] Databases::ILevelDatabase* ActiveDatabase() const { return _activeDatabase.Get(); }
  void SetActiveDatabase(Databases::ILevelDatabase* database) { _activeDatabase.Set(database); }
  [[nodiscard]] ProgressionManager* ActiveProgressionManager() const;
  void SetActiveProgressionManager(ProgressionManager* manager);

  // The active module, or KeldraCommonException naming what is missing and how to fix it.
  [[nodiscard]] Loaders::ILevelLoader& RequireActiveLoader() const;
  [[nodiscard]] Databases::ILevelDatabase& RequireActiveDatabase() const;
  [[nodiscard]] ProgressionManager& RequireActiveProgressionManager() const;

  // The same instance again only warns; another instance while one is active raises
  // KeldraCommonException and the first stays active. The first loader to register also becomes
  // the source of LevelStartEvent::CurrentLevel.
  void RegisterActiveLoader(Loaders::ILevelLoader& levelLoader);
  void RegisterActiveDatabase(Databases::ILevelDatabase& levelDatabase);
  void RegisterActiveProgressionManager(ProgressionManager& progressionManager);

 private:
  // An interface reference that reads as null once the engine object behind it is destroyed.
  template <typename I>
  class Entry {
   public:
    [[nodiscard]] I* Get() const { return (_owner.WasSet() && !_owner) ? nullptr : _ptr; }
    void Set(I* ptr) {
      _ptr = ptr;
      _owner = engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(ptr));
    }

   private:
    I* _ptr = nullptr;
    engine::Ref<engine::Object> _owner;
  };

  Entry<Loaders::ILevelLoader> _activeLoader;
  Entry<Databases::ILevelDatabase> _activeDatabase;
  engine::Ref<ProgressionManager> _activeProgressionManager;
};

}  // namespace Vantro::Keldra::Common::LevelManagement
