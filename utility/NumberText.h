#pragma once
// Numbers written as the platform's invariant culture writes them: fixed decimals rounded half
// away from zero on the value's exact decimal digits (0.25 with one decimal is 0.3, 1234.5 with
// none is 1235), and a comma between thousands for the grouped forms.
#include <string>

namespace Vantro::Keldra::Common::Utility {

// `value` with `decimals` (0..99) fixed decimals; negative values keep their minus sign, also when
// they round to zero. Not-a-number and infinities are "NaN", "Infinity" and "-Infinity".
[[nodiscard]] std::string FixedDecimals(double value, int decimals);
// The same with a comma between each group of three integer digits ("-1,234.50").
[[nodiscard]] std::string GroupedFixedDecimals(double value, int decimals);

}  // namespace Vantro::Keldra::Common::Utility
