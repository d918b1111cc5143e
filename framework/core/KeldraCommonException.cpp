/*
 * Builds the framework's exceptions together with a standard-style inner error carrying the same
 * message, so a handler can read either one.
 */
#include "framework/core/KeldraCommonException.h"

#include <algorithm>

#include "framework/core/StandardErrors.h"

namespace Vantro::Keldra::Common::Core {
namespace {

// Empty text counts as blank too, because all_of is true for an empty range; omitted details
// therefore add no line.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  });
}

}  // namespace

KeldraCommonException KeldraCommonException::FromArgumentOutOfRangeText(std::string_view paramName,
                                                                        std::string valueText,
                                                                        std::string_view details) {
  // For example, "index" and "5" give "index is out of range with a value of 5".
  std::string message = fmt::format("{0} is out of range with a value of {1}", paramName, valueText);
  if (!IsBlank(details)) message += fmt::format("\nDetails: {}", details);
  // valueText is moved only here, after the message has been formatted from it.
  auto inner =
      std::make_exception_ptr(ArgumentOutOfRangeError(std::string(paramName), std::move(valueText), message));
  return KeldraCommonException(message, std::move(inner));
}

KeldraCommonException KeldraCommonException::FromNotSupported(const std::string& message) {
  return KeldraCommonException(message, std::make_exception_ptr(NotSupportedError(message)));
}

}  // namespace Vantro::Keldra::Common::Core
