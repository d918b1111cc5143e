/*
 * Moves a live transform part of the way towards a snapshot, one property at a time or several
 * together. Each step reads the current value, blends it with the target's by a clamped factor,
 * writes the result in the same space and returns it. The combined forms check their spaces first
 * and then call the single steps.
 */
#include "utility/snapshots/SnapshotExtensions.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/tween/TweenValue.h"

namespace Vantro::Keldra::Common::Snapshotting {
namespace {

float Clamp01(float t) {
  return t > 0 ? std::min(t, 1.0f) : 0.0f;  // NaN: 0
}

}  // namespace

engine::Vector3 SnapshotExtensions::LerpPosition(TransformOf transform, const Snapshot& target, float t,
                                                 Space space) {
  engine::Transform& tr = transform.Get("SnapshotExtensions.LerpPosition");
  CheckSpace(space, "space");
  const bool world = space == Space::World;
  // The start is the transform's present value, so repeated calls close in on the target: from 0
  // towards 8 with t = 0.5 they give 4, 6, 7.
  const engine::Vector3 v =
      engine::Vector3::Lerp(world ? tr.position() : tr.localPosition(), target.Position(), Clamp01(t));
  if (world)
    tr.SetPosition(v);
  else
    tr.SetLocalPosition(v);
  return v;
}

engine::Quaternion SnapshotExtensions::SlerpRotation(TransformOf transform, const Snapshot& target, float t,
                                                     Space space) {
  engine::Transform& tr = transform.Get("SnapshotExtensions.SlerpRotation");
  CheckSpace(space, "space");
  const bool world = space == Space::World;
  // The snapshot's rotation is taken as being in `space`; nothing converts it, so pass the space
  // it was captured in.
  const engine::Quaternion q = engine::tweenvalue::Interpolate(world ? tr.rotation() : tr.localRotation(),
                                                               target.Rotation(), Clamp01(t));
  if (world)
    tr.SetRotation(q);
  else
    tr.SetLocalRotation(q);
  return q;
}

engine::Vector3 SnapshotExtensions::LerpLocalScale(TransformOf transform, const Snapshot& target, float t) {
  engine::Transform& tr = transform.Get("SnapshotExtensions.LerpLocalScale");
  const engine::Vector3 v = engine::Vector3::Lerp(tr.localScale(), target.Scale(), Clamp01(t));
  tr.SetLocalScale(v);
  return v;
}

void SnapshotExtensions::Lerp(TransformOf transform, const Snapshot& target, float t, bool lerpPosition,
                              Space positionSpace, bool slerpRotation, Space rotationSpace,
                              bool lerpLocalScale) {
  // Both spaces are checked first, so a bad one changes nothing.
  if (lerpPosition) CheckSpace(positionSpace, "space");
  // A disabled property's space is not examined. With the three flags off the transform is never
  // resolved, so a missing one goes unnoticed.
  if (slerpRotation) CheckSpace(rotationSpace, "space");
  if (lerpPosition) LerpPosition(transform, target, t, positionSpace);
  if (slerpRotation) SlerpRotation(transform, target, t, rotationSpace);
  if (lerpLocalScale) LerpLocalScale(transform, target, t);
}

void SnapshotExtensions::Lerp(TransformOf transform, const Snapshot& target, float t, Space space,
                              bool lerpPosition, bool slerpRotation, bool lerpLocalScale) {
  CheckSpace(space, "space");
  // The bool in fourth place selects the per-property overload, so this does not call itself.
  Lerp(transform, target, t, lerpPosition, space, slerpRotation, space, lerpLocalScale);
}

}  // namespace Vantro::Keldra::Common::Snapshotting
