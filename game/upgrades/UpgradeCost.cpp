#include "game/upgrades/UpgradeCost.h"

#include <climits>
#include <cmath>

int NextUpgradeCost(int cost, float costMultiplier) {
  const float product = costMultiplier * static_cast<float>(cost);
  if (std::isnan(product)) return cost;
  // Halves to even under the default rounding mode, which the game never changes.
  const float rounded = std::nearbyint(product);
  // 2^31 is exactly representable, INT_MAX is not: compare against the powers of two.
  if (rounded >= 2147483648.0f) return INT_MAX;
  if (rounded < -2147483648.0f) return INT_MIN;
  return static_cast<int>(rounded);
}
