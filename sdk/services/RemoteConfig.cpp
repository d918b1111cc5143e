#include "sdk/services/RemoteConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace sdk {

std::string_view TaskStatusName(TaskStatus status) {
  return status == TaskStatus::Completed ? "Completed" : "Failed";
}

std::string_view FetchStatusName(FetchStatus status) {
  switch (status) {
    case FetchStatus::Success:
      return "Success";
    case FetchStatus::Failure:
      return "Failure";
    case FetchStatus::Pending:
      return "Pending";
  }
  return "?";
}

std::optional<bool> ConfigValue::BooleanValue() const {
  if (IsEmptyValue()) return false;
  std::string lower(_text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "true" || lower == "1") return true;
  if (lower == "false" || lower == "0") return false;
  return std::nullopt;
}

std::optional<double> ConfigValue::DoubleValue() const {
  if (IsEmptyValue()) return 0.0;
  // strtod rather than from_chars, which not every standard library has for floating point. It
  // skips leading blanks and reads hexadecimal: neither is a decimal remote value.
  if (_text.empty() || std::isspace(static_cast<unsigned char>(_text[0])) ||
      _text.find_first_of("xX") != std::string::npos)
    return std::nullopt;
  const char* first = _text.c_str();
  char* end = nullptr;
  const double value = std::strtod(first, &end);  // out of range: an infinity, or a number near 0
  if (end != first + _text.size()) return std::nullopt;
  return value;
}

std::string RemoteDefaultText(const RemoteDefault& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<int64_t>(&value)) return fmt::format("{}", *number);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  return fmt::format("{}", std::get<double>(value));
}

}  // namespace sdk
