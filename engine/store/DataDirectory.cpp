/*
 * Picks the per-user data folder from the environment on each call and creates nothing; an unset
 * or empty variable falls through to the next choice.
 */
#include "engine/store/DataDirectory.h"

#include <cstdlib>

namespace engine {

std::filesystem::path DefaultDataDirectory(std::string_view product) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / product;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / product;
  return std::filesystem::path(".") / (std::string(product) + "-data");
}

}  // namespace engine
