/*
 * Turns amounts into short or grouped text and draws random letters and integers that keep clear
 * of exclusions. Letters are filtered first and then picked with a single draw, while integers are
 * drawn again until one passes, up to a fixed number of tries. Text with decimals and thousands
 * separators comes from GroupedFixedDecimals.
 */
#include "utility/GeneralUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/random/Random.h"
#include "utility/NumberText.h"

namespace Vantro::Keldra::Common::Utility {
namespace {

using Submodules::VantroFramework::Scripts::Core::PossibleInfiniteLoopException;

// The platform's names for the values that are not numbers.
const char* NonFiniteText(double value) {
  if (std::isnan(value)) return "NaN";
  // Expects an infinity here; a finite value would be given the same names.
  return value > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

std::string GeneralUtils::FormatNumber(double value) {
  // NaN fails the test value < 1, so it needs its own check to stay away from the integer casts
  // below. Negative amounts also end here.
  if (std::isnan(value) || value < 1) return "0";
  value = std::min(value, std::numeric_limits<double>::max());
  // Finite and at least 1 here, so the key lies in 0..102 and every conversion below is defined.
  const int key = static_cast<int>(std::log(value) / std::log(1000.0));
  // For 1999 the key is 1, hundredths is 199 and tenths is 20, so no fraction is written.
  const double scale = std::pow(1000.0, key);
  // Hundredths of the mantissa, cut; then tenths rounded half away from zero, in integers so that
  // 1.15 reads as the decimal it stands for.
  const auto hundredths = static_cast<int64_t>(std::floor(value / scale * 100));
  const int64_t tenths = (hundredths + 5) / 10;
  char buffer[32];
  char* end = std::to_chars(buffer, buffer + 24, tenths / 10).ptr;
  if (tenths % 10 != 0) {
    *end++ = '.';
    *end++ = static_cast<char>('0' + tenths % 10);
  }
  // From key 5 on, key - 5 is written as two base-26 letters: key 6 gives "ab", key 31 gives "ba".
  if (key < static_cast<int>(units.size())) {
    const std::string_view unit = units[static_cast<size_t>(key)];
    end = std::copy(unit.begin(), unit.end(), end);
  } else {
    *end++ = static_cast<char>(charA + (key - 5) / 26);
    *end++ = static_cast<char>(charA + (key - 5) % 26);
  }
  return std::string(buffer, end);
}

std::string GeneralUtils::FormatClampIntegerIfTooClose(double value, double minDistance) {
  const double nearest = std::nearbyint(value);  // the default rounding mode: halves to even
  if (std::fabs(value - nearest) > minDistance) return GroupedFixedDecimals(value, 2);
  // NaN and infinities get here because their distance above is NaN, which is not greater than
  // minDistance.
  if (!std::isfinite(nearest)) return NonFiniteText(nearest);
  // The test for 0 also catches -0, so -0.004 gives "0" and not "-0".
  return nearest == 0 ? "0" : fmt::format("{:.0f}", nearest);
}

char GeneralUtils::GetRandomUppercaseEnglishLetter(std::string_view except) {
  char allowed[EnglishAlphabetUppercase.size()];
  int count = 0;
  for (char letter : EnglishAlphabetUppercase)
    if (except.find(letter) == std::string_view::npos) allowed[count++] = letter;
  // Must come before the draw: with every letter excluded, no slot of the array has been written.
  if (count == 0)
    throw std::out_of_range(
        fmt::format("GetRandomUppercaseEnglishLetter: every letter is excluded (\"{}\")", except));
  return allowed[engine::Random::Range(0, count)];
}

std::string GeneralUtils::GetRandomUppercaseString(int length, std::string_view excludedLetters) {
  std::string out;
  for (int i = 0; i < length; ++i) out += GetRandomUppercaseEnglishLetter(excludedLetters);
  return out;
}

int GeneralUtils::GetRandomIntExcept(int minInclusive, int maxExclusive, int except) {
  return GetRandomIntExcept(minInclusive, maxExclusive, std::span<const int>(&except, 1));
}

int GeneralUtils::GetRandomIntExcept(int minInclusive, int maxExclusive, std::span<const int> except) {
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    const int value = engine::Random::Range(minInclusive, maxExclusive);
    if (std::find(except.begin(), except.end(), value) == except.end()) return value;
  }
  // Reached when the exclusions cover the whole range, or so nearly that no draw passed.
  throw PossibleInfiniteLoopException(kMaxDraws);
}

}  // namespace Vantro::Keldra::Common::Utility
