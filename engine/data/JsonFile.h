#pragma once
// Reading a data file's JSON. Every failure (a file that cannot be read, bad syntax, a number too
// large for a double, invalid UTF-8) is a DataError naming the file and the line and column.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/Serde.h"

namespace engine {

// `display` names the file in messages ("Resources/ModuleRegistry.json").
[[nodiscard]] Json ParseJsonText(std::string_view text, const std::string& display);
[[nodiscard]] Json ReadJsonFile(const std::filesystem::path& file, const std::string& display);

}  // namespace engine
