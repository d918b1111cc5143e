#pragma once
// 32-bit integer arithmetic that stops at the ends of the range instead of wrapping: money and
// prices are stored as 32-bit integers, and a wrapped value would be corrupted data.
#include <climits>

namespace Vantro::Game {

[[nodiscard]] constexpr int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
  return sum;
}

// -INT_MIN does not exist; it becomes INT_MAX.
[[nodiscard]] constexpr int SaturatingNegate(int value) {
  return value == INT_MIN ? INT_MAX : -value;
}

}  // namespace Vantro::Game
