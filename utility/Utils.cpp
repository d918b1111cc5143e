/*
 * Builds level names from the index without padding: 3 gives "Level_3".
 */
#include "utility/Utils.h"

#include <fmt/format.h>

namespace Vantro::Keldra::Common::Utility {

std::string Utils::GetLevelName(int levelIndex) {
  return fmt::format("Level_{0}", levelIndex);
}

}  // namespace Vantro::Keldra::Common::Utility
