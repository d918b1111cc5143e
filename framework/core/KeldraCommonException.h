#pragma once
// The framework's concrete exception. The framework raises it with fixed message texts and catches
// nothing; any code may catch it.
#include <string>
#include <string_view>

#include "framework/core/KeldraException.h"
#include "framework/core/ValueText.h"

namespace Vantro::Keldra::Common::Core {

class KeldraCommonException : public KeldraException {
 public:
  explicit KeldraCommonException(const std::string& message) : KeldraException(message) {}
  KeldraCommonException(const std::string& message, std::exception_ptr inner)
      : KeldraException(message, std::move(inner)) {}

  // "{paramName} is out of range with a value of {value}", plus "\nDetails: {details}" unless the
  // details are blank. An enumeration value is written by name (see EnumName), a number in decimal.
  // The inner exception is an ArgumentOutOfRangeError. Returned, not raised.
  template <typename TValue>
  requires std::is_arithmetic_v<TValue> || std::is_enum_v<TValue>
  [[nodiscard]] static KeldraCommonException FromArgumentOutOfRange(std::string_view paramName,
                                                                    TValue paramValue,
                                                                    std::string_view details = {}) {
    return FromArgumentOutOfRangeText(paramName, ValueText(paramValue), details);
  }

  // `message`, with a NotSupportedError of the same message as inner exception. Returned, not raised.
  [[nodiscard]] static KeldraCommonException FromNotSupported(const std::string& message);

 private:
  static KeldraCommonException FromArgumentOutOfRangeText(std::string_view paramName, std::string valueText,
                                                          std::string_view details);
};

}  // namespace Vantro::Keldra::Common::Core
