#pragma once
// Where a game keeps its data for the current user; the game names itself.
#include <filesystem>
#include <string_view>

namespace engine {

// $XDG_DATA_HOME/<product>, else $HOME/.local/share/<product>, else ./<product>-data. A relative
// XDG_DATA_HOME is ignored, as the XDG base directory rules ask. `product` is one folder name.
[[nodiscard]] std::filesystem::path DefaultDataDirectory(std::string_view product);

}  // namespace engine
