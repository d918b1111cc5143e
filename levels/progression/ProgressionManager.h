#pragma once
// Records how the current level ended. A success persists the progression (last successful
// database and virtual index, whether the last level was ever completed); for the session it
// remembers that the current level's end was handled and how; every recorded end emits
// LevelCompletedEvent with the manager as sender.
#include <optional>
#include <string_view>

#include "framework/events/LevelManagementEvents.h"
#include "framework/modules/SingletonModule.h"
#include "framework/prefs/PlayerPrefsEntryBool.h"
#include "framework/prefs/PlayerPrefsEntryInt.h"

namespace Vantro::Keldra::Common::LevelManagement {

class ProgressionManager final : public ModuleManagement::SingletonModule<ProgressionManager> {
 public:
  static constexpr std::string_view TypeName = "ProgressionManager";
  static constexpr std::string_view MenuName = "Vantro/ProgressionManager";

  ProgressionManager() = default;
  // A manager that goes away (tests build one per case) takes its listener off the bus.
  ~ProgressionManager() override;

  // Session state, never stored. Cleared by every completed level load.
  [[nodiscard]] bool DidHandleCompleteForCurrentLevel() const { return _didHandleCompleteForCurrentLevel; }
  // The success flag of the most recent recorded end; loads leave it alone.
  [[nodiscard]] bool WasLatestCompleteASuccess() const { return _wasLatestCompleteASuccess; }

  // The persisted progression (PlayerPrefsGateway::LevelManagement).
  [[nodiscard]] static PlayerPrefsUtils::PlayerPrefsEntryInt& LastSuccessfulLevelIndex();
  [[nodiscard]] static PlayerPrefsUtils::PlayerPrefsEntryBool& DidCompleteAtLeastOnce();
  [[nodiscard]] static PlayerPrefsUtils::PlayerPrefsEntryInt& LastSuccessfulVirtualLevelIndex();
  // Whether a level index or the completed-once flag is stored (the virtual index is not consulted).
  [[nodiscard]] static bool HasAnyProgressionData();
  // Of the locator's active loader and database; KeldraCommonException while none is registered.
  [[nodiscard]] static int CurrentLevelIndex();
  [[nodiscard]] static int VirtualCurrentLevelIndex();
  [[nodiscard]] static int LevelCount();

  // Records the end of the current level (or of the overridden indices). With safety checks
  // (default: on, except inside the development editor) a report before any level of the session
  // has loaded is refused with an error, and a second report for the same loaded level is
  // ignored with a warning; refused reports record and emit nothing.
  void HandleLevelComplete(bool isSuccess, int score = 0,
                           std::optional<int> levelIndexOverride = std::nullopt,
                           std::optional<int> virtualLevelIndexOverride = std::nullopt,
                           std::optional<bool> canPerformSafetyChecks = std::nullopt,
                           bool canSetDidHandleCompleteForCurrentLevel = true,
                           bool canSetLastSuccessfulLevelIndex = true,
                           bool canSetLastSuccessfulVirtualLevelIndex = true,
                           bool canSetDidCompleteAtLeastOnce = true,
                           bool canSetWasLatestCompleteASuccess = true);

  void OnLevelLoadComplete(engine::Object* sender, Events::LevelLoadCompletedEvent e);

 protected:
  // Registers with the LevelServiceLocator, which must be listed before this module.
  void Init() override;
  // Listens to LevelLoadCompletedEvent for the rest of the run.
  void InitSecondPass() override;

 private:
  bool _didHandleCompleteForCurrentLevel = false;
  bool _wasLatestCompleteASuccess = false;
  bool _listening = false;
};

}  // namespace Vantro::Keldra::Common::LevelManagement
