#pragma once
// Raised by a bounded search that ran out of attempts, instead of looping forever.
#include <stdexcept>

namespace Vantro::Keldra::Common::Submodules::VantroFramework::Scripts::Core {

class PossibleInfiniteLoopException : public std::runtime_error {
 public:
  PossibleInfiniteLoopException();
  explicit PossibleInfiniteLoopException(int loopCount);
};

}  // namespace Vantro::Keldra::Common::Submodules::VantroFramework::Scripts::Core
