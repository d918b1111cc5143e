/*
 * Computes a decaying sine along the punch vector, which PunchTween adds to its origin.
 */
#include "engine/tween/PunchCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector3 PunchOffset(Vector3 punch, float u, int vibrato, float elasticity) {
  // Written as negated comparisons so that a NaN progress also gives zero.
  if (!(u > 0) || !(u < 1)) return Vector3::Zero();
  constexpr double kTwoPi = 2 * 3.14159265358979323846;
  const int oscillations = std::max(vibrato, 1);
  const float back = std::isnan(elasticity) ? 1.0f : std::clamp(elasticity, 0.0f, 1.0f);
  float s = static_cast<float>(std::sin(kTwoPi * oscillations * u));
  if (s < 0) s *= back;
  return punch * ((1 - u) * s);
}

}  // namespace engine
