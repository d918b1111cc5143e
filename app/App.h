#pragma once
#include <string>
#include <vector>

#include "app/Options.h"

namespace digest::app {

// The executable's whole life: options, engine, the chosen front-end, the report. Returns the
// process exit code (0 ok, 1 the game failed to start or run, 2 a usage error or no display).
int Main(int argc, char** argv);
int Run(const Options& options);

}  // namespace digest::app
