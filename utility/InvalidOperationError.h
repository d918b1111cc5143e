#pragma once
// The platform's error for an operation that the object's state does not allow, such as asking an
// empty sequence for its best element.
#include <stdexcept>

namespace Vantro::Keldra::Common::Utility {

class InvalidOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace Vantro::Keldra::Common::Utility
