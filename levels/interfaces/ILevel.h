#pragma once
// One entry of a level database, as the rest of the game sees it.
#include <string>

#include "levels/interfaces/LevelType.h"

namespace Vantro::Keldra::Common::LevelManagement::Levels {

class ILevel {
 public:
  virtual ~ILevel() = default;

  [[nodiscard]] virtual ::Vantro::Keldra::Common::LevelManagement::Levels::LevelType LevelType() const = 0;
  // The data-driven name reported to analytics (not the "Level_{index}" name of load events).
  [[nodiscard]] virtual std::string Name() const = 0;
};

}  // namespace Vantro::Keldra::Common::LevelManagement::Levels
