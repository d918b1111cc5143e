/*
 * Plain float values passed by copy, with their arithmetic inline and mostly constexpr. Quaternion
 * links angles and vectors: Euler builds a rotation from degrees, the product chains rotations,
 * Rotate applies one to a vector and EulerAngles turns it back into degrees. Rotate, Inverse and
 * EulerAngles count on unit length, which nothing here checks or restores. Equality is exact,
 * component by component, with no tolerance.
 */
#pragma once
// Small value types of the world: vectors, quaternion, colour, rectangle.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  [[nodiscard]] constexpr Vector3 Scaled(Vector3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  [[nodiscard]] float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // t is not clamped: from x = 2 to x = 6, t = 1.5 gives 8.
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  constexpr bool operator==(const Vector3&) const = default;
  // "(x, y, z)" with two decimals, the usual way a position is written in the log.
  [[nodiscard]] std::string ToString() const { return fmt::format("({:.2f}, {:.2f}, {:.2f})", x, y, z); }
};

// The default is the identity. A quaternion and its negation turn vectors alike yet compare
// unequal.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  // Rotation in degrees about z, then x, then y (the usual Euler order of game engines).
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  // Hamilton product, where order matters: (a * b).Rotate(v) is a.Rotate(b.Rotate(v)), so the
  // right-hand rotation acts first.
  constexpr Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  [[nodiscard]] Vector3 Rotate(Vector3 v) const;
  // The conjugate, which undoes the rotation only at unit length.
  [[nodiscard]] constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
  [[nodiscard]] Vector3 EulerAngles() const;
  constexpr bool operator==(const Quaternion&) const = default;
};

inline Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  constexpr float kRad = 3.14159265358979f / 180.0f;
  // A turn about one axis (0 is x, 1 is y, otherwise z) stores the sine and cosine of half the
  // angle: 90 degrees about y gives (0, 0.707, 0, 0.707).
  auto axis = [](float deg, int which) {
    float h = deg * kRad * 0.5f, s = std::sin(h), c = std::cos(h);
    return which == 0 ? Quaternion{s, 0, 0, c} : which == 1 ? Quaternion{0, s, 0, c} : Quaternion{0, 0, s, c};
  };
  // Read right to left: z acts first, y last. EulerAngles relies on this order.
  return axis(yDeg, 1) * axis(xDeg, 0) * axis(zDeg, 2);
}

inline Vector3 Quaternion::Rotate(Vector3 v) const {
  Vector3 u{x, y, z};
  auto cross = [](Vector3 a, Vector3 b) {
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  // Expands q * v * inverse(q) into two cross products. For 90 degrees about y and v = (0, 0, 1),
  // t is (1.414, 0, 0), t * w adds (1, 0, 0) and cross(u, t) adds (0, 0, -1), giving (1, 0, 0).
  Vector3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

inline Vector3 Quaternion::EulerAngles() const {
  constexpr float kDeg = 180.0f / 3.14159265358979f;
  float sinx = 2 * (w * x - y * z);
  // Rounding can push sinx just past 1, where asin would return NaN. x comes back within -90..90
  // and the others within -180..180, so Euler(0, 270, 0) reads back as y = -90.
  float ex = std::asin(std::clamp(sinx, -1.0f, 1.0f));
  float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
  float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
  return {ex * kDeg, ey * kDeg, ez * kDeg};
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  constexpr bool operator==(const Color&) const = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // All four edges count as inside, so a point on the border of two touching rectangles is in
  // both. A negative width or height contains nothing.
  [[nodiscard]] constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
