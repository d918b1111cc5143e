#pragma once
// Files a run writes (report, plot, screenshot, recording) are checked before it starts, so an
// unwritable path is found in a second, not after a whole session.
#include <string>
#include <vector>

#include "app/Options.h"

namespace digest::app {

// True when a new file can be made where `file` goes (its folder exists and takes a new file, and
// `file` is not a folder). False with `error` saying what is wrong.
bool CanWriteFileAt(const std::string& file, std::string& error);

// Every output path of `options`; false with `error` naming the option and the path at the first
// that cannot be written.
bool CheckOutputPaths(const Options& options, std::string& error);

}  // namespace digest::app
