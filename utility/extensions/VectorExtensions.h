#pragma once
// Vectors and colours with one part replaced or kept. Part of the Extensions collection.
#include <algorithm>

#include "engine/math/Vector.h"

namespace Vantro::Keldra::Common::Utility::Extensions {

[[nodiscard]] constexpr engine::Vector3 WithX(engine::Vector3 v, float x) {
  return {x, v.y, v.z};
}
[[nodiscard]] constexpr engine::Vector3 WithY(engine::Vector3 v, float y) {
  return {v.x, y, v.z};
}
[[nodiscard]] constexpr engine::Vector3 WithZ(engine::Vector3 v, float z) {
  return {v.x, v.y, z};
}
[[nodiscard]] constexpr engine::Vector2 WithX(engine::Vector2 v, float x) {
  return {x, v.y};
}
[[nodiscard]] constexpr engine::Vector2 WithY(engine::Vector2 v, float y) {
  return {v.x, y};
}

// That component kept, the other two 0.
[[nodiscard]] constexpr engine::Vector3 OnlyX(engine::Vector3 v) {
  return {v.x, 0, 0};
}
[[nodiscard]] constexpr engine::Vector3 OnlyY(engine::Vector3 v) {
  return {0, v.y, 0};
}
[[nodiscard]] constexpr engine::Vector3 OnlyZ(engine::Vector3 v) {
  return {0, 0, v.z};
}

// Each component clamped to [min, max] (NaN stays NaN).
[[nodiscard]] constexpr engine::Vector2 Clamp(engine::Vector2 v, float min, float max) {
  return {std::clamp(v.x, min, max), std::clamp(v.y, min, max)};
}
[[nodiscard]] constexpr engine::Vector2 ClampNeg1Pos1(engine::Vector2 v) {
  return Clamp(v, -1, 1);
}

[[nodiscard]] constexpr engine::Color WithAlpha(engine::Color c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}

}  // namespace Vantro::Keldra::Common::Utility::Extensions
