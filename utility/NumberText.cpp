/*
 * Rounds a double on its decimal digits as text, then puts the sign and the point back. The
 * grouped form takes that finished text and only inserts commas.
 */
#include "utility/NumberText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Vantro::Keldra::Common::Utility {

std::string FixedDecimals(double value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  decimals = std::clamp(decimals, 0, 99);
  // 1100 decimals hold every double's exact expansion, so the digit after the last kept one and
  // everything behind it are the value's own; rounding on them is then exact.
  const std::string exact = fmt::format("{:.1100f}", std::fabs(value));
  const size_t point = exact.find('.');
  // The point is left out so that a carry can run across it: 9.96875 with one decimal starts as
  // 99, becomes 00, then 100, and reads 10.0.
  std::string digits = exact.substr(0, point) + exact.substr(point + 1, static_cast<size_t>(decimals));
  if (exact[point + 1 + static_cast<size_t>(decimals)] >= '5') {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
      digits.insert(0, "1");
    else
      ++digits[i - 1];
  }
  // Counted after rounding, because a carry may have added a digit in front.
  const size_t integerDigits = digits.size() - static_cast<size_t>(decimals);
  std::string out = std::signbit(value) ? "-" : "";
  out.append(digits, 0, integerDigits);
  if (decimals > 0) {
    out += '.';
    out.append(digits, integerDigits, std::string::npos);
  }
  return out;
}

std::string GroupedFixedDecimals(double value, int decimals) {
  const std::string plain = FixedDecimals(value, decimals);
  // Without this exit "Infinity" would be given commas too.
  if (!std::isfinite(value)) return plain;
  const size_t start = plain[0] == '-' ? 1 : 0;
  size_t point = plain.find('.');
  if (point == std::string::npos) point = plain.size();
  std::string out = plain.substr(0, start);
  for (size_t i = start; i < point; ++i) {
    // A comma goes where a multiple of three digits remains, except at the front: 1234 gets it
    // before the 2.
    if (i > start && (point - i) % 3 == 0) out += ',';
    out += plain[i];
  }
  out.append(plain, point, std::string::npos);
  return out;
}

}  // namespace Vantro::Keldra::Common::Utility
