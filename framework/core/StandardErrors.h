#pragma once
// The standard errors the framework's exceptions carry as inner exceptions.
#include <stdexcept>
#include <string>

namespace Vantro::Keldra::Common::Core {

// An argument outside its allowed range: the parameter's name and the text form of its value.
class ArgumentOutOfRangeError : public std::out_of_range {
 public:
  ArgumentOutOfRangeError(std::string paramName, std::string actualValue, const std::string& message)
      : std::out_of_range(message), _paramName(std::move(paramName)), _actualValue(std::move(actualValue)) {}

  [[nodiscard]] const std::string& ParamName() const { return _paramName; }
  [[nodiscard]] const std::string& ActualValue() const { return _actualValue; }

 private:
  std::string _paramName;
  std::string _actualValue;
};

// An operation this object does not support.
class NotSupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace Vantro::Keldra::Common::Core
