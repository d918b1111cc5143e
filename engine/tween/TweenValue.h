#pragma once
// What a tween needs of the values it animates: interpolation (unclamped, so overshooting curves
// overshoot), snapping to whole numbers, and a distance for speed-based tweens.
#include <concepts>

#include "engine/math/Vector.h"

namespace engine {

template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vector3> ||
    std::same_as<T, Quaternion> || std::same_as<T, Color>;

namespace tweenvalue {

[[nodiscard]] inline float Interpolate(float a, float b, float e) {
  return a + (b - a) * e;
}
// Computed in double so large balances stay exact; rounded to the nearest integer (halves away from
// zero) and clamped to the int range, which an overshooting curve could otherwise leave.
[[nodiscard]] int Interpolate(int a, int b, float e);
[[nodiscard]] inline Vector3 Interpolate(Vector3 a, Vector3 b, float e) {
  return a + (b - a) * e;
}
// Spherical interpolation along the shorter arc; `e` outside [0, 1] extrapolates along the same arc.
[[nodiscard]] Quaternion Interpolate(Quaternion a, Quaternion b, float e);
[[nodiscard]] Color Interpolate(Color a, Color b, float e);

// Snapping rounds positions and plain floats to whole numbers; other kinds are left as they are.
[[nodiscard]] float Snap(float v);
[[nodiscard]] Vector3 Snap(Vector3 v);
[[nodiscard]] inline int Snap(int v) {
  return v;
}
[[nodiscard]] inline Quaternion Snap(Quaternion v) {
  return v;
}
[[nodiscard]] inline Color Snap(Color v) {
  return v;
}

// Distance covered by a tween from `a` to `b`: units for numbers and vectors, degrees for rotations,
// the Euclidean RGBA distance for colours.
[[nodiscard]] float Distance(float a, float b);
[[nodiscard]] float Distance(int a, int b);
[[nodiscard]] float Distance(Vector3 a, Vector3 b);
[[nodiscard]] float Distance(Quaternion a, Quaternion b);
[[nodiscard]] float Distance(Color a, Color b);

}  // namespace tweenvalue
}  // namespace engine
