#pragma once
// Text forms of numbers, timers and sequences. Part of the Extensions collection.
//
// Numbers are written in the invariant form: shortest round-trip digits ("0.1", "3", "1e+20"),
// "NaN", "Infinity" and "-Infinity" for the values that are not numbers.
#include <concepts>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/core/ObjectSummary.h"
#include "framework/core/ValueText.h"

namespace Vantro::Keldra::Common::Utility::Extensions {

// The part of `original` before the first exact occurrence of `phrase`; all of `original` when it
// does not occur (an empty phrase occurs at the start).
[[nodiscard]] std::string_view Before(std::string_view original, std::string_view phrase);

// "+" before a positive value, nothing otherwise (zero has no sign, negatives keep their minus).
[[nodiscard]] std::string ToNumberWithSign(float value);
[[nodiscard]] std::string ToNumberWithSign(int value);
[[nodiscard]] std::string ToNumberWithSign(double value);

// Seconds as "mm:ss" (at least two digits each): 75.9 is 01:15, 3600 is 60:00, 6000 is 100:00.
// Zero, negative values and NaN give 00:00; values past 2147483647 minutes (infinity included)
// count as that many minutes and 59 seconds.
[[nodiscard]] std::string FormatTimer(float value);

// The member summary of a described record (see framework/core/ObjectSummary.h).
using Core::ToObjectSummaryString;

namespace detail {
std::string NumberText(double value);
std::string NumberText(float value);

// How JoinToString writes one element: texts as they are, numbers as above, booleans "True"/"False",
// enumerations by name, anything else through its ToString().
template <typename E>
std::string ElementText(const E& e) {
  if constexpr (std::is_convertible_v<const E&, std::string_view>)
    return std::string(std::string_view(e));
  else if constexpr (std::is_floating_point_v<E>)
    return NumberText(e);
  else if constexpr (std::is_arithmetic_v<E> || std::is_enum_v<E>)
    return Core::ValueText(e);
  else
    return e.ToString();
}
}  // namespace detail

// The elements' texts joined with `separator`.
template <std::ranges::input_range R>
[[nodiscard]] std::string JoinToString(R&& source, std::string_view separator) {
  std::string out;
  bool first = true;
  for (const auto& element : source) {
    if (!first) out += separator;
    first = false;
    // Through the value type, so that proxies (std::vector<bool>'s) read as their values.
    out += detail::ElementText<std::remove_cvref_t<std::ranges::range_value_t<R>>>(element);
  }
  return out;
}

}  // namespace Vantro::Keldra::Common::Utility::Extensions
