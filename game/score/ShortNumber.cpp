#include "game/score/ShortNumber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace Vantro::Game {

std::string ShortNumber(double value) {
  static constexpr std::array<std::string_view, 5> kUnits = {"", "K", "M", "B", "T"};
  if (std::isnan(value) || value < 1) return "0";
  value = std::min(value, std::numeric_limits<double>::max());
  // At least 1 and finite: the power lies in 0..102 and every conversion below is defined.
  const int key = static_cast<int>(std::log(value) / std::log(1000.0));
  const double scale = std::pow(1000.0, key);
  // Hundredths cut, then tenths rounded half away from zero, in integers: 1.15 stays the decimal
  // it stands for.
  const auto hundredths = static_cast<int64_t>(std::floor(value / scale * 100));
  const int64_t tenths = (hundredths + 5) / 10;
  char buffer[32];
  char* end = std::to_chars(buffer, buffer + 24, tenths / 10).ptr;
  if (tenths % 10 != 0) {
    *end++ = '.';
    *end++ = static_cast<char>('0' + tenths % 10);
  }
  if (key < static_cast<int>(kUnits.size())) {
    const std::string_view unit = kUnits[static_cast<size_t>(key)];
    end = std::copy(unit.begin(), unit.end(), end);
  } else {
    *end++ = static_cast<char>('a' + (key - 5) / 26);
    *end++ = static_cast<char>('a' + (key - 5) % 26);
  }
  return {buffer, end};
}

}  // namespace Vantro::Game
