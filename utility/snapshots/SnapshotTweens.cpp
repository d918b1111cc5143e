// The tweening half of SnapshotExtensions, the builder and the config's stored fields.
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "utility/snapshots/SnapshotExtensions.h"

namespace Vantro::Keldra::Common::Snapshotting {

using engine::TransformTweens;
using engine::TweenHandle;

// Lists the ten fields by member pointer under their stored names. A new field must be added here
// to be saved and loaded, and renaming a key breaks the match with existing data.
void SnapshotTweenConfig::DescribeFields(engine::Fields<SnapshotTweenConfig>& f) {
  using C = SnapshotTweenConfig;
  f.Add("Duration", &C::Duration)
      .Add("PositionTweenEnabled", &C::PositionTweenEnabled)
      .Add("PositionSpace", &C::PositionSpace)
      .Add("PositionEase", &C::PositionEase)
      .Add("PositionSnapping", &C::PositionSnapping)
      .Add("RotationTweenEnabled", &C::RotationTweenEnabled)
      .Add("RotationSpace", &C::RotationSpace)
      .Add("RotationEase", &C::RotationEase)
      .Add("LocalScaleTweenEnabled", &C::LocalScaleTweenEnabled)
      .Add("LocalScaleEase", &C::LocalScaleEase);
}

TweenHandle SnapshotExtensions::DOMove(TransformOf target, const Snapshot& snapshot, float duration,
                                       bool snapping) {
  // TryGet hands a missing transform on to the library as a null pointer instead of raising as Get
  // does, which is how the tweens come to answer with an empty handle. The end value is read from
  // the snapshot now, so changing the snapshot later does not redirect the tween.
  return TransformTweens::DOMove(target.TryGet(), snapshot.Position(), duration, snapping);
}

TweenHandle SnapshotExtensions::DOLocalMove(TransformOf target, const Snapshot& snapshot, float duration,
                                            bool snapping) {
  return TransformTweens::DOLocalMove(target.TryGet(), snapshot.Position(), duration, snapping);
}

TweenHandle SnapshotExtensions::DORotateQuaternion(TransformOf target, const Snapshot& snapshot,
                                                   float duration) {
  return TransformTweens::DORotateQuaternion(target.TryGet(), snapshot.Rotation(), duration);
}

TweenHandle SnapshotExtensions::DOLocalRotateQuaternion(TransformOf target, const Snapshot& snapshot,
                                                        float duration) {
  return TransformTweens::DOLocalRotateQuaternion(target.TryGet(), snapshot.Rotation(), duration);
}

TweenHandle SnapshotExtensions::DOScale(TransformOf target, const Snapshot& snapshot, float duration) {
  return TransformTweens::DOScale(target.TryGet(), snapshot.Scale(), duration);
}

TweenHandle SnapshotExtensions::DOOrientPosition(TransformOf target, const Snapshot& snapshot, Space space,
                                                 float duration, bool snapping) {
  // Must come before the choice below, which would otherwise treat any value other than World as
  // Self.
  CheckSpace(space, "space");
  return space == Space::World ? DOMove(target, snapshot, duration, snapping)
                               : DOLocalMove(target, snapshot, duration, snapping);
}

TweenHandle SnapshotExtensions::DOOrientRotation(TransformOf target, const Snapshot& snapshot, Space space,
                                                 float duration) {
  CheckSpace(space, "space");
  return space == Space::World ? DORotateQuaternion(target, snapshot, duration)
                               : DOLocalRotateQuaternion(target, snapshot, duration);
}

// Takes no space because the scale is tweened as the local scale only.
TweenHandle SnapshotExtensions::DOOrientScale(TransformOf target, const Snapshot& snapshot, float duration) {
  return DOScale(target, snapshot, duration);
}

SnapshotTweenBuilder SnapshotExtensions::DOOrient(TransformOf target, const Snapshot& snapshot) {
  // Each call makes its own config, so setters on one such builder do not affect another's.
  return SnapshotTweenBuilder(target.TryGet(), snapshot, std::make_shared<SnapshotTweenConfig>());
}

SnapshotTweenBuilder SnapshotExtensions::DOOrient(TransformOf target, const Snapshot& snapshot,
                                                  float duration) {
  auto config = std::make_shared<SnapshotTweenConfig>();
  config->SetDuration(duration);
  return SnapshotTweenBuilder(target.TryGet(), snapshot, std::move(config));
}

SnapshotTweenBuilder SnapshotExtensions::DOOrient(TransformOf target, const Snapshot& snapshot,
                                                  std::shared_ptr<SnapshotTweenConfig> config) {
  // The builder shares the caller's config: SetDuration on the builder changes it for every other
  // holder too. A null one is replaced in the constructor.
  return SnapshotTweenBuilder(target.TryGet(), snapshot, std::move(config));
}

// The member Snapshot has the same name as its type, so the type is written with its namespace
// here. The config is tested before it is moved from, which keeps Config non-null for Change and
// Build to dereference.
SnapshotTweenBuilder::SnapshotTweenBuilder(engine::Transform* target, const Snapshotting::Snapshot& snapshot,
                                           std::shared_ptr<SnapshotTweenConfig> config)
    : Target(target),
      Snapshot(snapshot),
      Config(config ? std::move(config) : std::make_shared<SnapshotTweenConfig>()) {}

// Swaps the config of this builder only. Copies returned by earlier setters keep pointing at the
// old one, so later settings here no longer reach them.
SnapshotTweenBuilder SnapshotTweenBuilder::SetConfig(std::shared_ptr<SnapshotTweenConfig> config) {
  Config = config ? std::move(config) : std::make_shared<SnapshotTweenConfig>();
  return *this;
}

engine::SequenceHandle SnapshotTweenBuilder::Build() const {
  const SnapshotTweenConfig config = *Config;  // read once: later changes do not reach this sequence
  // The enabled spaces are checked before the sequence exists, so a bad one throws without leaving
  // a half-built sequence behind. It also means a bad space is reported ahead of a missing target.
  if (config.PositionTweenEnabled) CheckSpace(config.PositionSpace, "space");
  if (config.RotationTweenEnabled) CheckSpace(config.RotationSpace, "space");
  // The target may have been destroyed since the builder was made; the reference then reads as
  // null and the result is an empty handle.
  engine::Transform* target = Target.Get();
  if (!target) {
    engine::Log::Error("SnapshotTweenBuilder.Build: the target transform is missing; no tween was created");
    return {};
  }
  engine::SequenceHandle sequence = engine::Tweens::Sequence();
  sequence.SetTarget(target);
  // Joined tweens run side by side, so with a duration of 0.3 the whole sequence lasts 0.3
  // seconds, not 0.9. The ease is set on each tween, which lets the three properties differ.
  if (config.PositionTweenEnabled)
    sequence.Join(SnapshotExtensions::DOOrientPosition(target, Snapshot, config.PositionSpace,
                                                       config.Duration, config.PositionSnapping)
                      .SetEase(config.PositionEase));
  if (config.RotationTweenEnabled)
    sequence.Join(
        SnapshotExtensions::DOOrientRotation(target, Snapshot, config.RotationSpace, config.Duration)
            .SetEase(config.RotationEase));
  if (config.LocalScaleTweenEnabled)
    sequence.Join(
        SnapshotExtensions::DOOrientScale(target, Snapshot, config.Duration).SetEase(config.LocalScaleEase));
  // Paused before it is handed over, so nothing moves until the caller plays it.
  sequence.Pause();
  return sequence;
}

}  // namespace Vantro::Keldra::Common::Snapshotting
