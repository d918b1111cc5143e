/*
 * Builds a level's name from its index, without padding: 7 gives "Level_7".
 */
#include "framework/core/FrameworkUtils.h"

#include <fmt/format.h>

namespace Vantro::Keldra::Common::Core {

std::string FrameworkUtils::GetLevelName(int levelIndex) {
  return fmt::format("Level_{0}", levelIndex);
}

}  // namespace Vantro::Keldra::Common::Core
