#include "sdk/services/RemoteConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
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
  const char* first = _text.data();
  const char* last = first + _text.size();
  if (first != last && *first == '+') ++first;  // from_chars takes no plus sign; a remote value may have one
  if (first == last || (*first == '-' && _text[0] == '+')) return std::nullopt;
  double value = 0.0;
  auto [end, ec] = std::from_chars(first, last, value);
  if (end != last) return std::nullopt;
  if (ec == std::errc::result_out_of_range) return std::strtod(_text.c_str(), nullptr);  // an infinity or 0
  if (ec != std::errc()) return std::nullopt;
  return value;
}

std::string RemoteDefaultText(const RemoteDefault& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<int64_t>(&value)) return fmt::format("{}", *number);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  return fmt::format("{}", std::get<double>(value));
}

}  // namespace sdk
