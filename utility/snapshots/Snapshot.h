#pragma once
// A placement of a scene object: position, rotation and scale, taken in world or local
// coordinates, to be stored, compared, interpolated and applied again (SnapshotExtensions.h has the
// same operations seen from the transform, and the tweens towards a snapshot).
//
// Equality comes in two strengths: Equals is exact on all ten components (a NaN equals itself),
// with GetHashCode to match; operator== is approximate (ApproxEquals), as placements compared
// after arithmetic need. Spaces other than World and Self raise Core::ArgumentOutOfRangeError
// naming the parameter. Stored as {"Position": [x, y, z], "Rotation": [x, y, z, w], "Scale": [..]}.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/Space.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"
#include "utility/extensions/SceneObjectExtensions.h"

namespace Vantro::Keldra::Common::Snapshotting {

using engine::Space;
using Utility::Extensions::TransformOf;

class Snapshot {
 public:
  // The identity placement: at the origin, not rotated, unit scale.
  Snapshot() = default;
  Snapshot(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale)
      : _position(position), _rotation(rotation), _scale(scale) {}
  // Position and rotation read in their spaces; scale read as the local scale for Self and as the
  // world scale (the product of the hierarchy's scales) for World.
  Snapshot(TransformOf transform, Space positionGetSpace, Space rotationGetSpace,
           Space scaleGetSpace = Space::Self);
  // Position and rotation in `getSpace`; scale local when `getLocalScale`, else in `getSpace`.
  Snapshot(TransformOf transform, Space getSpace, bool getLocalScale = true);

  [[nodiscard]] engine::Vector3 Position() const { return _position; }
  void SetPosition(engine::Vector3 position) { _position = position; }
  [[nodiscard]] engine::Quaternion Rotation() const { return _rotation; }
  void SetRotation(engine::Quaternion rotation) { _rotation = rotation; }
  [[nodiscard]] engine::Vector3 Scale() const { return _scale; }
  void SetScale(engine::Vector3 scale) { _scale = scale; }

  // Writes the enabled properties: position, then rotation, then scale, always as the local scale.
  void SetTransform(TransformOf transform, bool setPosition = true, Space positionSetSpace = Space::Self,
                    bool setRotation = true, Space rotationSetSpace = Space::Self,
                    bool setLocalScale = true) const;
  // The same with one space for position and rotation.
  void SetTransform(TransformOf transform, Space setSpace, bool setPosition = true, bool setRotation = true,
                    bool setLocalScale = true) const;
  void SetTransformPosition(TransformOf transform, Space setSpace) const;
  void SetTransformRotation(TransformOf transform, Space setSpace) const;
  void SetTransformLocalScale(TransformOf transform) const;

  [[nodiscard]] Snapshot WithPosition(engine::Vector3 p) const { return {p, _rotation, _scale}; }
  [[nodiscard]] Snapshot WithRotation(engine::Quaternion r) const { return {_position, r, _scale}; }
  [[nodiscard]] Snapshot WithScale(engine::Vector3 s) const { return {_position, _rotation, s}; }

  // Position and scale linear, rotation spherical, with `t` clamped to [0, 1].
  [[nodiscard]] static Snapshot Lerp(const Snapshot& a, const Snapshot& b, float t);
  [[nodiscard]] Snapshot LerpTowards(const Snapshot& b, float t) const { return Lerp(*this, b, t); }

  [[nodiscard]] bool Equals(const Snapshot& other) const;
  // Matches Equals: both zeros hash alike, and so do all NaNs.
  [[nodiscard]] int32_t GetHashCode() const;
  // Squared position and scale differences below 9.9999994e-11 and rotations whose dot product
  // exceeds 0.999999 (so q and -q differ).
  [[nodiscard]] bool ApproxEquals(const Snapshot& other) const;
  friend bool operator==(const Snapshot& a, const Snapshot& b) { return a.ApproxEquals(b); }

  // "Snapshot[ P: (x, y, z) | R: (x, y, z, w) | S: (x, y, z) ]" with every component in `format`,
  // a number format of the invariant culture: F (fixed), N (fixed with thousands separators),
  // E (exponent), G or R (shortest), each with optional digits; empty means "F1". Any other format
  // is std::invalid_argument.
  [[nodiscard]] std::string ToString(std::string_view format = "F1") const;
  [[nodiscard]] Snapshot Clone() const { return *this; }

  static void DescribeFields(engine::Fields<Snapshot>& f);

 private:
  engine::Vector3 _position{};
  engine::Quaternion _rotation{};
  engine::Vector3 _scale{1, 1, 1};
};

// Throws Core::ArgumentOutOfRangeError naming `parameter` unless `space` is World or Self.
void CheckSpace(Space space, const char* parameter);

}  // namespace Vantro::Keldra::Common::Snapshotting
