#pragma once
// Snapshots seen from the transform: take one, apply one, interpolate towards one, and tween
// towards one with the tweening library (the tweens belong to the library; see Tweens.h).
//
// Transforms are given as themselves or their game objects. A missing transform is a
// MissingReferenceError for the taking, applying and interpolating operations, and an empty tween
// handle with an error in the log for the tweens. A space other than World or Self is
// Core::ArgumentOutOfRangeError naming "space" (the snapshot's own parameter names when taking one).
#include <memory>

#include "engine/tween/TweenHandle.h"
#include "utility/snapshots/Snapshot.h"
#include "utility/snapshots/SnapshotTweenBuilder.h"

namespace Vantro::Keldra::Common::Snapshotting {

class SnapshotExtensions {
 public:
  [[nodiscard]] static Snapshot TakeSnapshot(TransformOf transform, Space positionGetSpace,
                                             Space rotationGetSpace, Space scaleGetSpace = Space::Self) {
    return Snapshot(transform, positionGetSpace, rotationGetSpace, scaleGetSpace);
  }
  [[nodiscard]] static Snapshot TakeSnapshot(TransformOf transform, Space getSpace,
                                             bool getLocalScale = true) {
    return Snapshot(transform, getSpace, getLocalScale);
  }

  static void SetFromSnapshot(TransformOf transform, const Snapshot& snapshot, bool setPosition = true,
                              Space positionSetSpace = Space::Self, bool setRotation = true,
                              Space rotationSetSpace = Space::Self, bool setLocalScale = true) {
    snapshot.SetTransform(transform, setPosition, positionSetSpace, setRotation, rotationSetSpace,
                          setLocalScale);
  }
  // One space for position and rotation. (No default for it: SetFromSnapshot(t, s) is the form above.)
  static void SetFromSnapshot(TransformOf transform, const Snapshot& snapshot, Space setSpace,
                              bool setPosition = true, bool setRotation = true, bool setLocalScale = true) {
    snapshot.SetTransform(transform, setSpace, setPosition, setRotation, setLocalScale);
  }
  static void SetPositionFromSnapshot(TransformOf transform, const Snapshot& snapshot, Space setSpace) {
    snapshot.SetTransformPosition(transform, setSpace);
  }
  static void SetRotationFromSnapshot(TransformOf transform, const Snapshot& snapshot, Space setSpace) {
    snapshot.SetTransformRotation(transform, setSpace);
  }
  static void SetLocalScaleFromSnapshot(TransformOf transform, const Snapshot& snapshot) {
    snapshot.SetTransformLocalScale(transform);
  }

  // The position in `space` moved towards the target's by `t` clamped to [0, 1]; stored and returned.
  static engine::Vector3 LerpPosition(TransformOf transform, const Snapshot& target, float t, Space space);
  // The rotation in `space`, spherically; stored and returned.
  static engine::Quaternion SlerpRotation(TransformOf transform, const Snapshot& target, float t,
                                          Space space);
  // The local scale; stored and returned.
  static engine::Vector3 LerpLocalScale(TransformOf transform, const Snapshot& target, float t);
  // The enabled ones of the three above, in that order.
  static void Lerp(TransformOf transform, const Snapshot& target, float t, bool lerpPosition = true,
                   Space positionSpace = Space::Self, bool slerpRotation = true,
                   Space rotationSpace = Space::Self, bool lerpLocalScale = true);
  static void Lerp(TransformOf transform, const Snapshot& target, float t, Space space,
                   bool lerpPosition = true, bool slerpRotation = true, bool lerpLocalScale = true);

  // The library's tweens towards one property of the snapshot (world or local position, world or
  // local rotation, local scale).
  static engine::TweenHandle DOMove(TransformOf target, const Snapshot& snapshot, float duration,
                                    bool snapping = false);
  static engine::TweenHandle DOLocalMove(TransformOf target, const Snapshot& snapshot, float duration,
                                         bool snapping = false);
  static engine::TweenHandle DORotateQuaternion(TransformOf target, const Snapshot& snapshot, float duration);
  static engine::TweenHandle DOLocalRotateQuaternion(TransformOf target, const Snapshot& snapshot,
                                                     float duration);
  static engine::TweenHandle DOScale(TransformOf target, const Snapshot& snapshot, float duration);
  // The same, local for Self and world for World.
  static engine::TweenHandle DOOrientPosition(TransformOf target, const Snapshot& snapshot, Space space,
                                              float duration, bool snapping = false);
  static engine::TweenHandle DOOrientRotation(TransformOf target, const Snapshot& snapshot, Space space,
                                              float duration);
  static engine::TweenHandle DOOrientScale(TransformOf target, const Snapshot& snapshot, float duration);

  // A builder towards the whole snapshot: with a new config of the construction values (and
  // `duration`), or sharing `config`.
  [[nodiscard]] static SnapshotTweenBuilder DOOrient(TransformOf target, const Snapshot& snapshot);
  [[nodiscard]] static SnapshotTweenBuilder DOOrient(TransformOf target, const Snapshot& snapshot,
                                                     float duration);
  [[nodiscard]] static SnapshotTweenBuilder DOOrient(TransformOf target, const Snapshot& snapshot,
                                                     std::shared_ptr<SnapshotTweenConfig> config);
};

}  // namespace Vantro::Keldra::Common::Snapshotting
