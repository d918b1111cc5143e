#include "utility/Vector3Utility.h"

#include <cmath>

#include "engine/random/Random.h"

namespace Vantro::Keldra::Common::Utility {

engine::Vector3 Vector3Utility::GetRandomXZUnit() {
  // The square root of a uniform radius spreads the points evenly over the disc's area.
  constexpr float kTau = 6.28318530717958647692f;
  const float radius = std::sqrt(engine::Random::Value());
  const float angle = engine::Random::Value() * kTau;
  return {radius * std::cos(angle), 0, radius * std::sin(angle)};
}

}  // namespace Vantro::Keldra::Common::Utility
