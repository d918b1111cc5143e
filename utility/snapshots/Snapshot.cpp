/*
 * Reads a transform's position, rotation and scale into a value, writes them back, and
 * interpolates, compares, hashes and prints such values. Reading goes through helpers that pass
 * CheckSpace before they touch the transform, and the combined SetTransform checks its enabled
 * spaces before the first write. Equals and GetHashCode rest on one idea of equality, in which the
 * two zeros match and NaN matches NaN, so a change to one must be made in the other. ToString
 * sends each component through FormatComponent, which accepts a small set of number formats.
 */
#include "utility/snapshots/Snapshot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/TweenValue.h"
#include "framework/core/StandardErrors.h"
#include "utility/NumberText.h"

namespace Vantro::Keldra::Common::Snapshotting {
namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

float Clamp01(float t) {
  return t > 0 ? std::min(t, 1.0f) : 0.0f;  // NaN: 0
}

// The NaN case keeps Equals reflexive: with a plain ==, a snapshot holding a NaN would not equal
// its own copy.
bool SameFloat(float a, float b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// The platform's hash of a float: its bits, with both zeros alike and every NaN alike.
int32_t FloatHash(float value) {
  // Subtracting 1 wraps +0 round to 0xFFFFFFFF, so one comparison catches both zeros and the NaNs.
  // The mask then leaves 0 for either zero and 0x7F800000 for a NaN, which is also the hash of
  // +infinity. Infinities themselves stay just below the limit and keep their bits.
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);  // the browser build's library has no std::bit_cast
  if (((bits - 1u) & 0x7FFFFFFFu) >= 0x7F800000u) bits &= 0x7F800000u;
  return static_cast<int32_t>(bits);
}

// The shifts make the hash depend on which axis holds a value. The left shift is done unsigned to
// drop high bits without signed trouble; the right shifts stay signed and copy the sign bit.
int32_t VectorHash(Vector3 v) {
  return FloatHash(v.x) ^ static_cast<int32_t>(static_cast<uint32_t>(FloatHash(v.y)) << 2) ^
         (FloatHash(v.z) >> 2);
}

int32_t QuaternionHash(Quaternion q) {
  return FloatHash(q.x) ^ static_cast<int32_t>(static_cast<uint32_t>(FloatHash(q.y)) << 2) ^
         (FloatHash(q.z) >> 2) ^ (FloatHash(q.w) >> 1);
}

// Multiplies unsigned so that overflow wraps instead of being undefined. The result depends on
// order: Mix(1, 2) is 397 ^ 2 = 399, while Mix(2, 1) is 794 ^ 1 = 795.
int32_t Mix(int32_t hash, int32_t next) {
  return static_cast<int32_t>(static_cast<uint32_t>(hash) * 397u) ^ next;
}

Vector3 ReadPosition(const Transform& t, Space space, const char* parameter) {
  CheckSpace(space, parameter);
  return space == Space::World ? t.position() : t.localPosition();
}

Quaternion ReadRotation(const Transform& t, Space space, const char* parameter) {
  CheckSpace(space, parameter);
  return space == Space::World ? t.rotation() : t.localRotation();
}

Vector3 ReadScale(const Transform& t, Space space, const char* parameter) {
  CheckSpace(space, parameter);
  return space == Space::World ? t.lossyScale() : t.localScale();
}

// "1.5e+03" as the platform writes exponents: E (or e) and a sign with at least `digits` digits.
std::string PlatformExponent(std::string text, char letter, size_t digits) {
  // Text without an exponent passes through unchanged. With 'E' and 3 digits, "1.500e+03" splits
  // into "1.500", '+' and "03", and comes back as "1.500E+003".
  const size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  const char sign = text[e + 1];
  std::string exponent = text.substr(e + 2);
  while (exponent.size() > 1 && exponent[0] == '0' && exponent.size() > digits) exponent.erase(0, 1);
  while (exponent.size() < digits) exponent.insert(0, "0");
  return mantissa + letter + sign + exponent;
}

// One number in a number format of the invariant culture ("F1", "N2", "E3", "G", "R").
std::string FormatComponent(float value, std::string_view format) {
  if (format.empty()) format = "F1";
  const char letter = format[0];
  // -1 means no digits were given, so each format picks its own default; -2 marks a malformed
  // suffix, rejected below together with unknown letters. The limit of two digits keeps std::stoi
  // within range.
  int precision = -1;
  if (format.size() > 1) {
    const std::string_view digits = format.substr(1);
    if (digits.size() > 2 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      precision = -2;
    else
      precision = std::stoi(std::string(digits));
  }
  const bool known = std::string_view("FfNnEeGgRr").find(letter) != std::string_view::npos;
  if (!known || precision == -2)
    throw std::invalid_argument(
        fmt::format("Snapshot.ToString: '{}' is not a supported number format (F, N, E, G or R, each with up "
                    "to two digits)",
                    format));
  // Comes after the format check, so a bad format throws whatever the value is.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  switch (letter) {
    case 'F':
    case 'f':
      return Utility::FixedDecimals(value, precision < 0 ? 2 : precision);
    case 'N':
    case 'n':
      return Utility::GroupedFixedDecimals(value, precision < 0 ? 2 : precision);
    case 'E':
    case 'e':
      return PlatformExponent(fmt::format("{:.{}e}", value, precision < 0 ? 6 : precision),
                              letter == 'E' ? 'E' : 'e', 3);
    default:  // G, R: shortest round trip, or that many significant digits
      // "G0" counts as plain "G". For 1e20 the shortest text "1e+20" becomes "1E+20"; with "G3",
      // 1234.5 gives "1.23E+03".
      if (precision <= 0) return PlatformExponent(fmt::format("{}", value), letter >= 'a' ? 'e' : 'E', 2);
      return PlatformExponent(fmt::format("{:.{}g}", value, precision), letter >= 'a' ? 'e' : 'E', 2);
  }
}

}  // namespace

void CheckSpace(Space space, const char* parameter) {
  if (space == Space::World || space == Space::Self) return;
  const int value = static_cast<int>(space);
  throw Core::ArgumentOutOfRangeError(
      parameter, std::to_string(value),
      fmt::format(
          "Specified argument was out of the range of valid values. (Parameter '{}')\nActual value was {}.",
          parameter, value));
}

Snapshot::Snapshot(TransformOf transform, Space positionGetSpace, Space rotationGetSpace,
                   Space scaleGetSpace) {
  // The transform is resolved before any space is checked, so a missing transform is reported
  // ahead of a bad space.
  const Transform& t = transform.Get("Snapshot");
  _position = ReadPosition(t, positionGetSpace, "positionGetSpace");
  _rotation = ReadRotation(t, rotationGetSpace, "rotationGetSpace");
  _scale = ReadScale(t, scaleGetSpace, "scaleGetSpace");
}

// With World and the default flag, this takes world position and rotation but local scale, the
// form SetTransform can write back. A bad getSpace is reported as "positionGetSpace", the first
// one read.
Snapshot::Snapshot(TransformOf transform, Space getSpace, bool getLocalScale)
    : Snapshot(transform, getSpace, getSpace, getLocalScale ? Space::Self : getSpace) {}

void Snapshot::SetTransform(TransformOf transform, bool setPosition, Space positionSetSpace, bool setRotation,
                            Space rotationSetSpace, bool setLocalScale) const {
  Transform& t = transform.Get("Snapshot.SetTransform");
  // Checking both spaces ahead of the writes means a bad rotation space cannot leave the position
  // already moved. The space of a disabled property is ignored.
  if (setPosition) CheckSpace(positionSetSpace, "positionSetSpace");
  if (setRotation) CheckSpace(rotationSetSpace, "rotationSetSpace");
  if (setPosition) SetTransformPosition(&t, positionSetSpace);
  if (setRotation) SetTransformRotation(&t, rotationSetSpace);
  if (setLocalScale) SetTransformLocalScale(&t);
}

void Snapshot::SetTransform(TransformOf transform, Space setSpace, bool setPosition, bool setRotation,
                            bool setLocalScale) const {
  // Checked even when position and rotation are both disabled, and before the transform is
  // resolved.
  CheckSpace(setSpace, "setSpace");
  SetTransform(transform, setPosition, setSpace, setRotation, setSpace, setLocalScale);
}

void Snapshot::SetTransformPosition(TransformOf transform, Space setSpace) const {
  Transform& t = transform.Get("Snapshot.SetTransformPosition");
  CheckSpace(setSpace, "setSpace");
  if (setSpace == Space::World)
    t.SetPosition(_position);
  else
    t.SetLocalPosition(_position);
}

void Snapshot::SetTransformRotation(TransformOf transform, Space setSpace) const {
  Transform& t = transform.Get("Snapshot.SetTransformRotation");
  CheckSpace(setSpace, "setSpace");
  if (setSpace == Space::World)
    t.SetRotation(_rotation);
  else
    t.SetLocalRotation(_rotation);
}

void Snapshot::SetTransformLocalScale(TransformOf transform) const {
  // The stored scale goes in as local however it was read: a world scale of 2 taken under a parent
  // of scale 2 becomes a local scale of 2. To restore a scale, take it with Space::Self.
  transform.Get("Snapshot.SetTransformLocalScale").SetLocalScale(_scale);
}

Snapshot Snapshot::Lerp(const Snapshot& a, const Snapshot& b, float t) {
  // One clamped factor drives the three parts, so they stay in step: t = 1.5 gives 1, and a NaN
  // gives 0.
  const float f = Clamp01(t);
  return {Vector3::Lerp(a._position, b._position, f),
          engine::tweenvalue::Interpolate(a._rotation, b._rotation, f), Vector3::Lerp(a._scale, b._scale, f)};
}

bool Snapshot::Equals(const Snapshot& o) const {
  return SameFloat(_position.x, o._position.x) && SameFloat(_position.y, o._position.y) &&
         SameFloat(_position.z, o._position.z) && SameFloat(_rotation.x, o._rotation.x) &&
         SameFloat(_rotation.y, o._rotation.y) && SameFloat(_rotation.z, o._rotation.z) &&
         SameFloat(_rotation.w, o._rotation.w) && SameFloat(_scale.x, o._scale.x) &&
         SameFloat(_scale.y, o._scale.y) && SameFloat(_scale.z, o._scale.z);
}

// Pairs with Equals, not with operator==: two snapshots that are only approximately equal usually
// hash differently, so a hashed container needs Equals as its comparison.
int32_t Snapshot::GetHashCode() const {
  return Mix(Mix(VectorHash(_position), QuaternionHash(_rotation)), VectorHash(_scale));
}

bool Snapshot::ApproxEquals(const Snapshot& o) const {
  // Corresponds to a distance of about 0.00001: an offset of 0.000005 on one axis squares to
  // 2.5e-11 and passes, 0.00002 squares to 4e-10 and does not. A NaN fails these comparisons, so
  // such a snapshot is not == to itself although Equals says it is.
  constexpr float kSquaredDistance = 9.9999994e-11f;
  auto close = [](Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < kSquaredDistance;
  };
  const Quaternion &q = _rotation, &r = o._rotation;
  // For unit quaternions this is the cosine of half the angle between them, so the limit allows
  // about 0.16 degrees. The measure holds only for rotations of unit length.
  const float dot = q.x * r.x + q.y * r.y + q.z * r.z + q.w * r.w;
  return close(_position, o._position) && dot > 0.999999f && close(_scale, o._scale);
}

std::string Snapshot::ToString(std::string_view format) const {
  auto n = [format](float v) { return FormatComponent(v, format); };
  return fmt::format("Snapshot[ P: ({}, {}, {}) | R: ({}, {}, {}, {}) | S: ({}, {}, {}) ]", n(_position.x),
                     n(_position.y), n(_position.z), n(_rotation.x), n(_rotation.y), n(_rotation.z),
                     n(_rotation.w), n(_scale.x), n(_scale.y), n(_scale.z));
}

// These names are the keys of the stored form, so renaming one breaks the match with data already
// saved.
void Snapshot::DescribeFields(engine::Fields<Snapshot>& f) {
  f.Property<Vector3>(
       "Position", [](const Snapshot& s) { return s.Position(); },
       [](Snapshot& s, Vector3 v) { s.SetPosition(v); })
      .Property<Quaternion>(
          "Rotation", [](const Snapshot& s) { return s.Rotation(); },
          [](Snapshot& s, Quaternion q) { s.SetRotation(q); })
      .Property<Vector3>(
          "Scale", [](const Snapshot& s) { return s.Scale(); },
          [](Snapshot& s, Vector3 v) { s.SetScale(v); });
}

}  // namespace Vantro::Keldra::Common::Snapshotting
