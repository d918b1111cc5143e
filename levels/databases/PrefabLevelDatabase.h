/*
 * Supplies LevelDatabase with storage for PrefabLevel entries, while the base does the count
 * check, the bounds-checked access and the registration with the LevelServiceLocator.
 */
#pragma once
// The levels of a prefab-based game, in playing order.
#include <string_view>
#include <vector>

#include "engine/data/FieldsFwd.h"
#include "levels/databases/LevelDatabase.h"
#include "levels/levels/PrefabLevel.h"

namespace Vantro::Keldra::Common::LevelManagement::Databases {

class PrefabLevelDatabase final : public LevelDatabase<PrefabLevelDatabase, Levels::PrefabLevel> {
 public:
  static constexpr std::string_view TypeName = "PrefabLevelDatabase";
  static constexpr std::string_view MenuName = "Vantro/PrefabLevelDatabase";

  PrefabLevelDatabase() = default;

  [[nodiscard]] const std::vector<Levels::PrefabLevel>& Levels() const override { return _levels; }
  // Replaces the whole list, so level references obtained earlier from Item or GetLevelWithIndex
  // are no longer valid.
  void SetLevels(std::vector<Levels::PrefabLevel> levels) override { _levels = std::move(levels); }

  static void DescribeFields(engine::Fields<PrefabLevelDatabase>& f);

 private:
  std::vector<Levels::PrefabLevel> _levels;  // stored as "Levels"
};

}  // namespace Vantro::Keldra::Common::LevelManagement::Databases
