#pragma once
// `digest --validate`: reads every scene and resource file of an assets folder the way the game
// reads them, without running anything, and lists every problem found, each with the file, the
// JSON place and what is wrong. Files are read one by one, and within a file the readers go on
// past a bad value, so one mistake does not hide the next. Then the rules of DataRules.h look at
// what was loaded.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/DataRules.h"

namespace digest::app::tools {

struct ValidationReport {
  std::vector<DataProblem> problems;  // in file order, then document order
  size_t filesChecked = 0;
  std::optional<std::string> unreadable;  // why the folder could not be read at all
};

// Makes an engine of its own for the reading: call it while no other engine exists.
[[nodiscard]] ValidationReport ValidateAssets(const std::filesystem::path& assetsDir);

// Prints the problems to stdout, one a line ("file: place: what"), and a summary. Returns the exit
// code: 0 no problem, 1 problems, 2 the folder cannot be read.
int RunValidate(const std::filesystem::path& assetsDir);

}  // namespace digest::app::tools
