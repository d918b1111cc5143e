#pragma once
// The active level loader as the game, the progression manager and the debug menu reach it. Every
// operation is synchronous: a load has run completely, events included, when the call returns.
#include <optional>

#include "levels/interfaces/LevelLoaderEnums.h"

namespace Vantro::Keldra::Common::LevelManagement::Loaders {

class ILevelLoader {
 public:
  virtual ~ILevelLoader() = default;

  [[nodiscard]] virtual ::Vantro::Keldra::Common::LevelManagement::Loaders::LevelLoadMethodAfterCompletion
  LevelLoadMethodAfterCompletion() const = 0;
  [[nodiscard]] virtual ::Vantro::Keldra::Common::LevelManagement::Loaders::VirtualLevelIndexPersistence
  VirtualLevelIndexPersistence() const = 0;
  [[nodiscard]] virtual bool IsLoading() const = 0;
  [[nodiscard]] virtual bool IsInRandomLevelMode() const = 0;
  // The player-facing running level number of the loaded level.
  [[nodiscard]] virtual int VirtualCurrentLevelIndex() const = 0;
  // Database index of the loaded level; -1 before the first load.
  [[nodiscard]] virtual int CurrentLevelIndex() const = 0;
  [[nodiscard]] virtual bool HasFirstLevelOfTheSessionLoaded() const = 0;

  // The first level, the next one after a success, or the same one again after a failure.
  virtual void SmartLoad() = 0;
  virtual void LoadFirstLevel() = 0;
  virtual void ReloadCurrentLevel() = 0;
  virtual void LoadNextLevel() = 0;
  // Unset `isReload`: a reload exactly when the (normalised) index is the current one.
  virtual void LoadLevelWithIndex(int levelIndex, std::optional<bool> isReload = std::nullopt) = 0;
};

}  // namespace Vantro::Keldra::Common::LevelManagement::Loaders
