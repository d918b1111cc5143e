#pragma once
// The ordered list of levels, addressed by zero-based database index.
#include "levels/interfaces/ILevel.h"

namespace Vantro::Keldra::Common::LevelManagement::Databases {

class ILevelDatabase {
 public:
  virtual ~ILevelDatabase() = default;

  [[nodiscard]] virtual int LevelCount() const = 0;
  // The entry at `index`, owned by the database. Raises std::out_of_range outside 0..LevelCount-1;
  // callers normalise indices first.
  [[nodiscard]] virtual Levels::ILevel& Item(int index) = 0;
};

}  // namespace Vantro::Keldra::Common::LevelManagement::Databases
