/*
 * Does the arithmetic behind value tweens: blending two values by an eased fraction, rounding, and
 * measuring how far apart they are. The integer versions go through double to avoid int overflow,
 * and the rotation versions treat q and -q as the same rotation.
 */
#include "engine/tween/TweenValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::tweenvalue {
namespace {

float Dot(Quaternion a, Quaternion b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// A zero or NaN length gives the identity instead of dividing by it.
Quaternion Normalized(Quaternion q) {
  const float length = std::sqrt(Dot(q, q));
  if (!(length > 0)) return Quaternion::Identity();
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

}  // namespace

int Interpolate(int a, int b, float e) {
  // From 10 to 20 at 0.25 this gives 12.5, rounded to 13.
  const double v = std::round(static_cast<double>(a) + (static_cast<double>(b) - a) * e);
  constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // Checked before the cast, because converting NaN to int is undefined.
  if (std::isnan(v)) return a;
  return static_cast<int>(std::clamp(v, lo, hi));
}

Quaternion Interpolate(Quaternion a, Quaternion b, float e) {
  float dot = Dot(a, b);
  // Negating one side keeps the rotation but selects the shorter arc.
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa = 1 - e, wb = e;
  // Nearly equal rotations: the sine below would vanish, and a normalised linear blend is exact enough.
  if (dot < 0.9995f) {
    const float theta = std::acos(std::min(dot, 1.0f));
    const float s = std::sin(theta);
    // With dot 0.5 theta is 60 degrees, so at e = 0.5 both weights are sin 30 / sin 60, about
    // 0.577.
    wa = std::sin((1 - e) * theta) / s;
    wb = std::sin(e * theta) / s;
  }
  return Normalized({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Color Interpolate(Color a, Color b, float e) {
  return {a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e, a.a + (b.a - a.a) * e};
}

float Snap(float v) {
  return std::round(v);
}
Vector3 Snap(Vector3 v) {
  return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

float Distance(float a, float b) {
  return std::fabs(b - a);
}
float Distance(int a, int b) {
  return static_cast<float>(std::fabs(static_cast<double>(b) - a));
}
float Distance(Vector3 a, Vector3 b) {
  return (b - a).Magnitude();
}

float Distance(Quaternion a, Quaternion b) {
  constexpr float kDegrees = 180.0f / 3.14159265358979f;
  const float dot = std::min(std::fabs(Dot(Normalized(a), Normalized(b))), 1.0f);
  // The dot product gives the cosine of half the angle: for a 90 degree turn acos yields 45,
  // doubled to 90.
  return 2 * std::acos(dot) * kDegrees;
}

float Distance(Color a, Color b) {
  const float r = b.r - a.r, g = b.g - a.g, bl = b.b - a.b, al = b.a - a.a;
  return std::sqrt(r * r + g * g + bl * bl + al * al);
}

}  // namespace engine::tweenvalue
