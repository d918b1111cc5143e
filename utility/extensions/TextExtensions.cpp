/*
 * Turns numbers and timers into text and cuts strings at a phrase, without shared state. The
 * signed forms for floating-point values add their plus sign and leave the digits to NumberText,
 * which handles the non-finite values itself.
 */
#include "utility/extensions/TextExtensions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Vantro::Keldra::Common::Utility::Extensions {

namespace detail {

std::string NumberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return fmt::format("{}", value);
}

// Formats as float on purpose: widened to double, 0.1f would print as 0.10000000149011612. Only
// NaN and the infinities go through the double overload, where widening loses nothing.
std::string NumberText(float value) {
  if (!std::isfinite(value)) return NumberText(static_cast<double>(value));
  return fmt::format("{}", value);
}

}  // namespace detail

// The result is a view into the characters of `original`, so it must not outlive them.
std::string_view Before(std::string_view original, std::string_view phrase) {
  const size_t at = original.find(phrase);
  return at == std::string_view::npos ? original : original.substr(0, at);
}

// NaN fails the comparison and gets no sign, while positive infinity becomes "+Infinity".
std::string ToNumberWithSign(float value) {
  return (value > 0 ? "+" : "") + detail::NumberText(value);
}

std::string ToNumberWithSign(int value) {
  return fmt::format("{}{}", value > 0 ? "+" : "", value);
}

std::string ToNumberWithSign(double value) {
  return (value > 0 ? "+" : "") + detail::NumberText(value);
}

std::string FormatTimer(float value) {
  // In double: every float is exact there, and the largest count of minutes still fits.
  constexpr double kMaxSeconds = std::numeric_limits<int32_t>::max() * 60.0 + 59;
  double seconds = value > 0 ? static_cast<double>(value) : 0.0;  // NaN fails the test: 0
  // Capping must precede the arithmetic: fmod of infinity is NaN, and converting that to an
  // integer is undefined.
  seconds = std::min(seconds, kMaxSeconds);
  const auto minutes = static_cast<int64_t>(std::floor(seconds / 60));
  // Both parts are rounded down, so 59.9 shows 00:59 and never 00:60. For 125.7, minutes is 2 and
  // the remainder 5.7 becomes 5, giving 02:05.
  const auto rest = static_cast<int64_t>(std::floor(std::fmod(seconds, 60)));
  return fmt::format("{:02}:{:02}", minutes, rest);
}

}  // namespace Vantro::Keldra::Common::Utility::Extensions
