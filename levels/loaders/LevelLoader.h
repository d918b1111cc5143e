#pragma once
// The generic level loader: a singleton configuration module that puts levels of its database
// into the world one at a time. It decides which database index comes next (linear, or a random
// non-tutorial pick once the whole list was completed), keeps the session's database index and the
// player-facing virtual index, saves the random state before every random pick so a restarted
// application repeats it, and announces every load with LevelLoadStartedEvent and
// LevelLoadCompletedEvent. Concrete loaders supply the world operations (Unload, Load, Cleanup).
//
// TLoader: the concrete loader; TDatabase: its database module; TLevelInDatabase: the database's
// record; TLevelRuntime: what a loaded level is in the world. Main thread only; IsLoading guards
// against re-entrance (a load requested from a load event's listener is refused).
#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "framework/core/KeldraCommonException.h"
#include "framework/core/PlayerPrefsGateway.h"
#include "framework/core/PossibleInfiniteLoopException.h"
#include "framework/core/ValueText.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/LevelManagementEvents.h"
#include "framework/modules/SingletonModule.h"
#include "framework/prefs/PlayerPrefsEntryString.h"
#include "levels/interfaces/ILevelLoader.h"
#include "levels/interfaces/LevelType.h"
#include "levels/loaders/LevelLoaderRandomState.h"
#include "levels/progression/LevelServiceLocator.h"
#include "levels/progression/ProgressionManager.h"
#include "framework/core/FrameworkUtils.h"

namespace Vantro::Keldra::Common::LevelManagement::Loaders {

template <typename TLoader, typename TDatabase, typename TLevelInDatabase, typename TLevelRuntime>
class LevelLoader : public ModuleManagement::SingletonModule<TLoader>, public ILevelLoader {
 public:
  inline static const std::string FormattedLoaderTypeName = Core::FrameworkUtils::GetFormattedName<TLoader>();
  // Built from the type name itself: templated statics may initialise in any order.
  inline static const std::string FormattedBaseLogPrefix =
      Core::FrameworkUtils::GetFormattedName<TLoader>() + " (base)";
  // Bound of the successor and random-choice searches.
  static constexpr int MaxSearchAttempts = 499;

  [[nodiscard]] Loaders::LevelLoadMethodAfterCompletion LevelLoadMethodAfterCompletion() const override {
    return _levelLoadMethodAfterCompletion;
  }
  [[nodiscard]] Loaders::VirtualLevelIndexPersistence VirtualLevelIndexPersistence() const override {
    return _virtualLevelIndexPersistence;
  }
  [[nodiscard]] bool IsLoading() const override { return _isLoading; }
  // Randomized only once the last level was completed; before that progression is linear.
  [[nodiscard]] bool IsInRandomLevelMode() const override {
    return _levelLoadMethodAfterCompletion == Loaders::LevelLoadMethodAfterCompletion::Randomized &&
           DidCompleteAtLeastOnce().HasValue() && DidCompleteAtLeastOnce().Value();
  }
  [[nodiscard]] int VirtualCurrentLevelIndex() const override { return _virtualCurrentLevelIndex; }
  [[nodiscard]] int CurrentLevelIndex() const override { return _currentLevelIndex; }
  [[nodiscard]] bool HasFirstLevelOfTheSessionLoaded() const override {
    return _hasFirstLevelOfTheSessionLoaded;
  }

  void SmartLoad() override {
    if (!_hasFirstLevelOfTheSessionLoaded) {
      engine::Log::Info(
          FormattedBaseLogPrefix +
          ".SmartLoad: Calling LoadFirstLevel.\nBecause the first level of the session is not loaded yet.");
      LoadFirstLevel();
      return;
    }
    const ProgressionManager& manager = LevelServiceLocator::Instance().RequireActiveProgressionManager();
    if (!manager.DidHandleCompleteForCurrentLevel())
      throw Core::KeldraCommonException(FormattedBaseLogPrefix +
                                        ".SmartLoad: The first level of the session is already loaded, and "
                                        "the current level is not completed "
                                        "yet. Cannot decide what to do.\nWhen a level is presently loaded, "
                                        "you need to call HandleLevelComplete "
                                        "on the active ProgressionManager to declare the current level as "
                                        "completed before trying to load a new "
                                        "level.");
    if (manager.WasLatestCompleteASuccess()) {
      engine::Log::Info(
          FormattedBaseLogPrefix +
          ".SmartLoad: Calling LoadNextLevel.\nBecause the first level of the session is already loaded "
          "before, and the current level was completed with a success.");
      LoadNextLevel();
    } else {
      engine::Log::Info(
          FormattedBaseLogPrefix +
          ".SmartLoad: Calling ReloadCurrentLevel.\nBecause the first level of the session is already "
          "loaded before, and the current level was completed with a fail.");
      ReloadCurrentLevel();
    }
  }

  // The level to resume on: in random mode the pick the saved random state repeats, otherwise the
  // level after the last success (0 on a fresh install).
  void LoadFirstLevel() override {
    if (_hasFirstLevelOfTheSessionLoaded)
      engine::Log::Warning(
          FormattedBaseLogPrefix +
          ": LoadFirstLevel is called, but first level has already loaded. Continuing anyway.");
    // Set before the attempt: it stays set even when the request is refused.
    _hasFirstLevelOfTheSessionLoaded = true;
    if (RefuseLoadRequest()) return;
    int index;
    if (IsInRandomLevelMode()) {
      TryLoadRandomState();
      index = GetRandomLevelIndexExceptCurrent();
    } else {
      index = LastSuccessfulLevelIndex().HasValue()
                  ? GetLinearNextLevelIndex(LastSuccessfulLevelIndex().Value())
                  : 0;
    }
    LoadLevelWithIndex(index, false);
  }

  void ReloadCurrentLevel() override { LoadLevelWithIndex(_currentLevelIndex, true); }

  // Random (never the current level, never a tutorial) in random mode with two levels or more;
  // otherwise the linear successor. Never a reload, so the virtual index advances.
  void LoadNextLevel() override {
    if (RefuseLoadRequest()) return;
    int index = IsInRandomLevelMode() && DatabaseLevelCount() >= 2
                    ? GetRandomLevelIndexExceptCurrent()
                    : GetLinearNextLevelIndex(_currentLevelIndex);
    LoadLevelWithIndex(index, false);
  }

  // A negative index loads 0, an index past the end wraps around (each with a warning).
  void LoadLevelWithIndex(int levelIndex, std::optional<bool> isReload = std::nullopt) override {
    if (RefuseLoadRequest()) return;
    int count = DatabaseLevelCount();
    int index = levelIndex;
    if (levelIndex < 0) {
      engine::Log::Warning(fmt::format("{0}: Level index negative. Given: {1}. Assuming 0.",
                                       FormattedBaseLogPrefix, levelIndex));
      index = 0;
    } else if (levelIndex > count - 1) {
      engine::Log::Warning(
          fmt::format("{0}: Level index too high. Given: {1} LevelCount: {2}. Applying modulo operator.",
                      FormattedBaseLogPrefix, levelIndex, count));
      index = levelIndex % count;
    }
    LoadRoutine(index, isReload.value_or(index == _currentLevelIndex));
  }

  // The database record of the loaded level; std::out_of_range before the first load.
  [[nodiscard]] TLevelInDatabase& CurrentLevelInDatabase() const {
    return LevelDatabase().GetLevelWithIndex(_currentLevelIndex);
  }
  // The concrete database module (its SingletonModule instance, not the locator's entry).
  [[nodiscard]] virtual TDatabase& LevelDatabase() const = 0;
  // The level that is in the world now.
  [[nodiscard]] virtual TLevelRuntime CurrentLevelRuntime() const = 0;
  virtual void SetCurrentLevelRuntime(TLevelRuntime runtimeLevel) = 0;
  // Whether the previous level must be removed explicitly before the next one is loaded.
  [[nodiscard]] virtual bool NeedUnloadBeforeLoad() const = 0;

  // The persisted progression this loader reads (written by the progression manager only).
  [[nodiscard]] static PlayerPrefsUtils::PlayerPrefsEntryInt& LastSuccessfulLevelIndex() {
    return Core::PlayerPrefsGateway::LevelManagement::LastSuccessfulLevelIndex();
  }
  [[nodiscard]] static PlayerPrefsUtils::PlayerPrefsEntryBool& DidCompleteAtLeastOnce() {
    return Core::PlayerPrefsGateway::LevelManagement::DidCompleteAtLeastOnce();
  }
  [[nodiscard]] static PlayerPrefsUtils::PlayerPrefsEntryInt& LastSuccessfulVirtualLevelIndex() {
    return Core::PlayerPrefsGateway::LevelManagement::LastSuccessfulVirtualLevelIndex();
  }

 protected:
  LevelLoader() = default;

  // Registers with the LevelServiceLocator (listed before this module), then restores the
  // virtual index.
  void Init() override {
    ModuleManagement::SingletonModule<TLoader>::Init();
    LevelServiceLocator::Instance().RegisterActiveLoader(*this);
    InitializeVirtualLevelIndex();
  }

  // The world operations of a load, in this order; each gets the level about to be loaded.
  // Unload removes the level that is in the world now.
  virtual void Prepare(int /*levelIndexToLoad*/, TLevelInDatabase& /*levelInDatabaseToLoad*/) {}
  virtual void Unload(int /*levelIndexToLoad*/, TLevelInDatabase& /*levelInDatabaseToLoad*/) {}
  virtual void Load(int /*levelIndexToLoad*/, TLevelInDatabase& /*levelInDatabaseToLoad*/) {}
  virtual void Cleanup(int /*levelIndexToLoad*/, TLevelInDatabase& /*levelInDatabaseToLoad*/) {}
  [[nodiscard]] virtual bool IsRuntimeLevelValid(const TLevelRuntime& runtimeLevel) const = 0;

  // The stored fields of the generic part, for the concrete loader's DescribeFields.
  template <typename TFields>
  static void DescribeLoaderFields(TFields& f) {
    using Method = Loaders::LevelLoadMethodAfterCompletion;
    using Persistence = Loaders::VirtualLevelIndexPersistence;
    f.template Add<Method>("LevelLoadMethodAfterCompletion",
                           static_cast<Method TLoader::*>(&LevelLoader::_levelLoadMethodAfterCompletion));
    f.template Add<Persistence>(
        "VirtualLevelIndexPersistence",
        static_cast<Persistence TLoader::*>(&LevelLoader::_virtualLevelIndexPersistence));
  }

 private:
  // Unless the mode is Persistent and a last successful virtual index is stored, the session
  // counts from -1, so its first level is number 0.
  void InitializeVirtualLevelIndex() {
    int value = -1;
    if (_virtualLevelIndexPersistence != Loaders::VirtualLevelIndexPersistence::Persistent) {
      engine::Log::Info(fmt::format("{0}: Skipping virtual level index recovery because {1} is {2}.",
                                    FormattedBaseLogPrefix, "VirtualLevelIndexPersistence",
                                    Core::ValueText(_virtualLevelIndexPersistence)));
    } else if (LastSuccessfulVirtualLevelIndex().HasValue()) {
      value = LastSuccessfulVirtualLevelIndex().Value();
      engine::Log::Info(fmt::format(
          "{0}: Recovering virtual level index because {1} is {2} and found {3} of {4}.",
          FormattedBaseLogPrefix, "VirtualLevelIndexPersistence",
          Core::ValueText(_virtualLevelIndexPersistence), "LastSuccessfulVirtualLevelIndex", value));
    } else {
      engine::Log::Info(fmt::format(
          "{0}: Skipping virtual level index recovery because {1} is {2}, but {3} does not have a value.",
          FormattedBaseLogPrefix, "VirtualLevelIndexPersistence",
          Core::ValueText(_virtualLevelIndexPersistence), "LastSuccessfulVirtualLevelIndex"));
    }
    _virtualCurrentLevelIndex = value;
  }

  [[nodiscard]] int DatabaseLevelCount() const { return LevelDatabase().LevelCount(); }

  // Refuses (with an error line) a load while one runs, and any load from an empty database.
  // Checked before an index is chosen, so a refused request draws nothing and saves nothing.
  [[nodiscard]] bool RefuseLoadRequest() const {
    if (_isLoading) {
      engine::Log::Error(FormattedBaseLogPrefix + ": Already loading a level! Ignoring load request.");
      return true;
    }
    if (int count = DatabaseLevelCount(); count <= 0) {
      engine::Log::Error(
          fmt::format("{0}: Level count is {1}, there is no level to load! Add levels to the level database. "
                      "Ignoring load "
                      "request.",
                      FormattedBaseLogPrefix, count));
      return true;
    }
    return false;
  }

  [[nodiscard]] bool IsTutorial(int index) const {
    return LevelDatabase().GetLevelWithIndex(index).LevelType() == Levels::LevelType::Tutorial;
  }

  // The index after `li`, wrapping around; once the list was completed, tutorial levels are
  // skipped. Any stored `li` (even a damaged one) yields an index inside the database.
  [[nodiscard]] int GetLinearNextLevelIndex(int li) const {
    const int64_t count = DatabaseLevelCount();
    for (int attempt = 0; attempt < MaxSearchAttempts; ++attempt) {
      li = static_cast<int>(((static_cast<int64_t>(li) + 1) % count + count) % count);
      if (!DidCompleteAtLeastOnce().Value()) return li;
      if (!IsTutorial(li)) return li;
    }
    throw Submodules::VantroFramework::Scripts::Core::PossibleInfiniteLoopException();
  }

  // A uniform pick that is neither the current level nor a tutorial. The state from just before
  // the accepted draw is saved, so restoring it repeats this very pick.
  [[nodiscard]] int GetRandomLevelIndexExceptCurrent() {
    const int count = DatabaseLevelCount();
    for (int attempt = 0; attempt < MaxSearchAttempts; ++attempt) {
      engine::Random::State before = engine::Random::GetState();
      int index = engine::Random::Range(0, count);
      if (index != _currentLevelIndex && !IsTutorial(index)) {
        SaveRandomState(before);
        return index;
      }
    }
    throw Submodules::VantroFramework::Scripts::Core::PossibleInfiniteLoopException();
  }

  void SaveRandomState(engine::Random::State state) { Loaders::SaveRandomState(_randomState, state); }
  bool TryLoadRandomState() { return Loaders::TryLoadRandomState(_randomState, FormattedBaseLogPrefix); }

  void LoadRoutine(int levelIndexToLoad, bool isReload) {
    _isLoading = true;
    // A raising hook or listener ends the load, but must not leave every later load refused.
    struct LoadingFlagReset {
      bool& flag;
      ~LoadingFlagReset() { flag = false; }
    } loadingFlagReset{_isLoading};

    TLevelRuntime previousLevelRuntime = CurrentLevelRuntime();
    int previousLevelIndex = _currentLevelIndex;
    TLevelInDatabase& record = LevelDatabase().GetLevelWithIndex(levelIndexToLoad);
    int virtualBefore = _virtualCurrentLevelIndex;
    // Saturates: a damaged stored virtual index must not overflow.
    int virtualAfter =
        isReload || virtualBefore == std::numeric_limits<int>::max() ? virtualBefore : virtualBefore + 1;

    EventBus::EventBus<Events::LevelLoadStartedEvent>::Emit(
        this, Events::LevelLoadStartedEvent(previousLevelIndex, levelIndexToLoad, isReload, virtualBefore,
                                            virtualAfter));

    Prepare(levelIndexToLoad, record);

    if (!NeedUnloadBeforeLoad()) {
      engine::Log::Info(FormattedBaseLogPrefix +
                        ": Skipping unload because the loader specified it doesn't need an unload call.");
    } else if (previousLevelIndex < 0) {
      engine::Log::Info(fmt::format("{0}: Skipping unload because {1} is {2}.", FormattedBaseLogPrefix,
                                    "previousLevelIndex", previousLevelIndex));
    } else if (IsRuntimeLevelValid(previousLevelRuntime)) {
      Unload(levelIndexToLoad, record);
    } else {
      engine::Log::Error(fmt::format("{0}: Skipping unload because {1} is {2}, but {3} is invalid!",
                                     FormattedBaseLogPrefix, "previousLevelIndex", previousLevelIndex,
                                     "previousLevelRuntime"));
    }

    _currentLevelIndex = levelIndexToLoad;
    _virtualCurrentLevelIndex = virtualAfter;

    Load(levelIndexToLoad, record);
    Cleanup(levelIndexToLoad, record);

    EventBus::EventBus<Events::LevelLoadCompletedEvent>::Emit(
        this, Events::LevelLoadCompletedEvent(previousLevelIndex, levelIndexToLoad, isReload, virtualBefore,
                                              virtualAfter));
  }

  // Configuration, from stored data.
  Loaders::LevelLoadMethodAfterCompletion _levelLoadMethodAfterCompletion =
      Loaders::LevelLoadMethodAfterCompletion::Randomized;
  Loaders::VirtualLevelIndexPersistence _virtualLevelIndexPersistence =
      Loaders::VirtualLevelIndexPersistence::Persistent;
  // Session state, never stored.
  bool _isLoading = false;
  int _virtualCurrentLevelIndex = -1;
  int _currentLevelIndex = -1;
  bool _hasFirstLevelOfTheSessionLoaded = false;
  PlayerPrefsUtils::PlayerPrefsEntryString _randomState{"level_loader_random_state"};
};

}  // namespace Vantro::Keldra::Common::LevelManagement::Loaders
