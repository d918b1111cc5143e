#include "engine/store/DataDirectory.h"

#include <cstdlib>

namespace engine {

std::filesystem::path DefaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "digest";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "digest";
  return std::filesystem::path(".") / "digest-data";
}

}  // namespace engine
