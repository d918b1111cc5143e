/*
 * Builds the texts of the exception a bounded search raises, one fixed and one naming the count.
 */
#include "framework/core/PossibleInfiniteLoopException.h"

#include <fmt/format.h>

namespace Vantro::Keldra::Common::Submodules::VantroFramework::Scripts::Core {

PossibleInfiniteLoopException::PossibleInfiniteLoopException()
    : std::runtime_error("Possible infinite loop!") {}

// A loopCount of 100 gives "Loop is not finished in 100 cycle."
PossibleInfiniteLoopException::PossibleInfiniteLoopException(int loopCount)
    : std::runtime_error(
          fmt::format("Possible infinite loop! Loop is not finished in {0} cycle.", loopCount)) {}

}  // namespace Vantro::Keldra::Common::Submodules::VantroFramework::Scripts::Core
