#pragma once
// Where the game keeps its data for the current user.
#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/digest, else $HOME/.local/share/digest, else ./digest-data. A relative
// XDG_DATA_HOME is ignored, as the XDG base directory rules ask.
[[nodiscard]] std::filesystem::path DefaultDataDirectory();

}  // namespace engine
