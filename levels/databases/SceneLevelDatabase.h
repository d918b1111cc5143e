/*
 * Holds SceneLevel entries for the generic LevelDatabase, which reads them only through Levels()
 * for its count, lookups and start-up check.
 */
#pragma once
// The levels of a scene-based game, in playing order.
#include <string_view>
#include <vector>

#include "engine/data/FieldsFwd.h"
#include "levels/databases/LevelDatabase.h"
#include "levels/levels/SceneLevel.h"

namespace Vantro::Keldra::Common::LevelManagement::Databases {

class SceneLevelDatabase final : public LevelDatabase<SceneLevelDatabase, Levels::SceneLevel> {
 public:
  static constexpr std::string_view TypeName = "SceneLevelDatabase";
  static constexpr std::string_view MenuName = "Vantro/SceneLevelDatabase";

  SceneLevelDatabase() = default;

  [[nodiscard]] const std::vector<Levels::SceneLevel>& Levels() const override { return _levels; }
  void SetLevels(std::vector<Levels::SceneLevel> levels) override { _levels = std::move(levels); }

  static void DescribeFields(engine::Fields<SceneLevelDatabase>& f);

 private:
  // Has to stay a non-const member: GetLevelWithIndex casts const away from these entries to hand
  // them out as mutable.
  std::vector<Levels::SceneLevel> _levels;  // stored as "Levels"
};

}  // namespace Vantro::Keldra::Common::LevelManagement::Databases
