/*
 * Does stateless arithmetic on numbers, ranges and layer bits. Both modulo forms reject a zero
 * modulus before dividing, and MoveTowards reduces its work to MoveTowardsZero on the difference
 * from the target.
 */
#include "utility/extensions/NumberExtensions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/core/KeldraCommonException.h"

namespace Vantro::Keldra::Common::Utility::Extensions {
namespace {

[[noreturn]] void ThrowZeroModulus() {
  throw Core::KeldraCommonException::FromArgumentOutOfRange(
      "mod", 0, "Right-hand side operand a modulo operation cannot be 0.");
}

// The platform's approximate equality of x and 0.
bool ApproximatelyZero(float x) {
  // The relative term stays below |x| for any nonzero x, so in effect only the tiny absolute bound
  // decides.
  return std::fabs(x) < std::max(0.000001f * std::fabs(x), std::numeric_limits<float>::denorm_min() * 8);
}

}  // namespace

int ModuloNonNegative(int num, int mod) {
  if (mod == 0) ThrowZeroModulus();
  const int64_t n = num, m = mod, magnitude = m < 0 ? -m : m;
  // The remainder has the sign of num, so -1 and 5 give -1, then 4. The second modulo takes the
  // magnitude off again where it was not needed: 7 and -3 give 1, 4, then 1.
  return static_cast<int>(((n % m) + magnitude) % m);
}

float ModuloNonNegative(float num, float mod) {
  if (mod == 0) ThrowZeroModulus();
  float r = std::fmod(num, mod);
  // fmod keeps the sign of num: -7.5 and 5 leave -2.5, which becomes 2.5.
  if (r < 0) {
    const float magnitude = std::fabs(mod);
    r += magnitude;
    if (r >= magnitude) r = 0;  // a remainder a rounding step below zero
  }
  return r == 0 ? 0.0f : r;  // never -0
}

float MoveTowardsZero(float value, float delta) {
  const float step = delta > 0 ? std::min(delta, std::fabs(value)) : 0.0f;
  const float moved = value > 0 ? value - step : value + step;
  return ApproximatelyZero(moved) ? 0.0f : moved;
}

float MoveTowards(float value, float target, float delta) {
  // From 2 towards 5 by 1, the difference -3 becomes -2 and the result is 3; a delta of 3 or more
  // lands on 5.
  return MoveTowardsZero(value - target, delta) + target;
}

float ConvertRange(float value, float curMin, float curMax, float newMin, float newMax) {
  // Needs curMin and curMax to differ, or the division by zero gives an infinity or NaN.
  return (value - curMin) * (newMax - newMin) / (curMax - curMin) + newMin;
}

float ConvertRangeFrom01(float value, float newMin, float newMax) {
  return (newMax - newMin) * value + newMin;
}

float ConvertRangeTo01(float value, float curMin, float curMax) {
  return (value - curMin) / (curMax - curMin);
}

float NormalizeRange(float value, float curMin, float curMax) {
  return ConvertRangeTo01(value, curMin, curMax);
}

bool ContainsLayerRaw(int layerMask, int rawLayer) {
  // The unsigned cast keeps the sign bit from being copied down, and the & 31 keeps the shift
  // defined: layer 33 tests bit 1.
  return (static_cast<uint32_t>(layerMask) >> (static_cast<uint32_t>(rawLayer) & 31u) & 1u) != 0;
}

bool ContainsLayerShifted(int layerMask, int shiftedLayer) {
  // Comparing with shiftedLayer, not with 0, demands all its bits: mask 6 contains 4 but not 5.
  return (layerMask & shiftedLayer) == shiftedLayer;
}

}  // namespace Vantro::Keldra::Common::Utility::Extensions
