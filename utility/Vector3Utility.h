#pragma once
// Vector constants and component-wise helpers.
#include <limits>

#include "engine/math/Vector.h"

namespace Vantro::Keldra::Common::Utility {

class Vector3Utility {
 public:
  // The lowest and highest finite floats in every component.
  static constexpr engine::Vector3 MinValue{std::numeric_limits<float>::lowest(),
                                            std::numeric_limits<float>::lowest(),
                                            std::numeric_limits<float>::lowest()};
  static constexpr engine::Vector3 MaxValue{std::numeric_limits<float>::max(),
                                            std::numeric_limits<float>::max(),
                                            std::numeric_limits<float>::max()};

  // Component-wise a / b (a zero component of b gives an infinity or NaN, as float division does).
  [[nodiscard]] static constexpr engine::Vector3 Divide(engine::Vector3 a, engine::Vector3 b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
  }
  // A point drawn uniformly inside the unit disc, as (x, 0, z); from the application-wide generator.
  [[nodiscard]] static engine::Vector3 GetRandomXZUnit();
};

}  // namespace Vantro::Keldra::Common::Utility
