#pragma once
// The text form of a plain value in framework messages: integers in decimal, floats in their
// shortest round-trip form, booleans as "True"/"False", enumerations by name, texts as they are and
// an empty text reference (nullopt) as empty text.
#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/core/EnumName.h"

namespace Vantro::Keldra::Common::Core {

template <typename T>
concept PlainValue =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_convertible_v<const T&, std::string_view>;

template <PlainValue T>
std::string ValueText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_enum_v<T>) {
    return EnumText(value);
  } else if constexpr (std::is_same_v<T, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_arithmetic_v<T>) {
    return fmt::format("{}", value);
  } else {
    return std::string(std::string_view(value));
  }
}

inline std::string ValueText(const std::optional<std::string>& value) {
  return value ? *value : std::string();
}

}  // namespace Vantro::Keldra::Common::Core
