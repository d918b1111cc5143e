#pragma once
// The generic level database: a singleton configuration module holding the levels in playing
// order. It checks its level count in the first bootstrap pass and registers itself with the
// LevelServiceLocator in the second, once every module has finished its first pass.
#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "framework/modules/SingletonModule.h"
#include "levels/interfaces/ILevelDatabase.h"
#include "levels/progression/LevelServiceLocator.h"
#include "framework/core/FrameworkUtils.h"

namespace Vantro::Keldra::Common::LevelManagement::Databases {

template <typename TDatabase, typename TLevel>
class LevelDatabase : public ModuleManagement::SingletonModule<TDatabase>, public ILevelDatabase {
 public:
  inline static const std::string FormattedDatabaseTypeName = Core::FrameworkUtils::GetFormattedName<TDatabase>();
  // Built from the type name itself: templated statics may initialise in any order.
  inline static const std::string FormattedBaseLogPrefix =
      Core::FrameworkUtils::GetFormattedName<TDatabase>() + " (base)";

  [[nodiscard]] int LevelCount() const override { return static_cast<int>(Levels().size()); }
  [[nodiscard]] Levels::ILevel& Item(int index) override { return GetLevelWithIndex(index); }

  // The array itself, in playing order. The setter serves configuration tooling; nothing at run
  // time writes it.
  [[nodiscard]] virtual const std::vector<TLevel>& Levels() const = 0;
  virtual void SetLevels(std::vector<TLevel> levels) = 0;

  // The entry at `currentLevelIndex`, without normalisation. Raises std::out_of_range outside
  // 0..LevelCount-1.
  [[nodiscard]] TLevel& GetLevelWithIndex(int currentLevelIndex) {
    const std::vector<TLevel>& levels = Levels();
    if (currentLevelIndex < 0 || static_cast<size_t>(currentLevelIndex) >= levels.size())
      throw std::out_of_range(fmt::format("{0}: Level index {1} is outside the database (LevelCount: {2}).",
                                          FormattedDatabaseTypeName, currentLevelIndex, levels.size()));
    // The database hands out its own entries; only the accessor is const.
    return const_cast<TLevel&>(levels[static_cast<size_t>(currentLevelIndex)]);
  }

 protected:
  LevelDatabase() = default;

  void Init() override {
    ModuleManagement::SingletonModule<TDatabase>::Init();
    if (LevelCount() <= 0)
      engine::Log::Error(fmt::format(
          "{0}: Level count is {1}. Did you forget to register your levels on the level database?",
          FormattedBaseLogPrefix, LevelCount()));
  }

  void InitSecondPass() override {
    ModuleManagement::SingletonModule<TDatabase>::InitSecondPass();
    LevelServiceLocator::Instance().RegisterActiveDatabase(*this);
  }
};

}  // namespace Vantro::Keldra::Common::LevelManagement::Databases
