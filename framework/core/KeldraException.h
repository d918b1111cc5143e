#pragma once
// Root of the framework's exception family. Abstract: only derived exceptions are raised.
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace Vantro::Keldra::Common::Core {

class KeldraException : public std::runtime_error {
 public:
  // The exception this one wraps; null when there is none.
  [[nodiscard]] const std::exception_ptr& InnerException() const { return _inner; }

 protected:
  explicit KeldraException(const std::string& message) : std::runtime_error(message) {}
  KeldraException(const std::string& message, std::exception_ptr inner)
      : std::runtime_error(message), _inner(std::move(inner)) {}

 private:
  std::exception_ptr _inner;
};

}  // namespace Vantro::Keldra::Common::Core
