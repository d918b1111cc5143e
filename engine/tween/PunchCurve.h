#pragma once
// The offset of a punch at progress `u` (0..1):
//   offset(u) = punch * (1 - u) * w(sin(2 * pi * vibrato * u)),  w(s) = s for s >= 0, elasticity * s below 0.
// So the value vibrates `vibrato` times (vibrato < 1 counts as 1) under a linearly decaying envelope,
// first towards `punch`; elasticity (clamped to [0, 1], NaN counts as 1) scales the swings to the other
// side of the origin: 0 never passes it, 1 swings as far back as forward. offset(0) = offset(1) = 0, and
// the result is exactly zero outside (0, 1).
#include "engine/math/Vector.h"

namespace engine {

[[nodiscard]] Vector3 PunchOffset(Vector3 punch, float u, int vibrato, float elasticity);

}  // namespace engine
