#pragma once
// Builds the tween that moves a transform to a snapshot: one sequence joining a position, a
// rotation and a local-scale tween, each as its config says. Made by SnapshotExtensions::DOOrient.
//
// The builder holds the target (not owned), the snapshot and a config shared with whoever made
// it: the config setters change that shared config. Every setter changes this builder and returns
// a copy of it, so calls chain:
//   auto seq = SnapshotExtensions::DOOrient(t, snap).SetDuration(0.3f).SetAllEase(Ease::OutQuad).Build();
#include <memory>

#include "engine/core/Transform.h"
#include "engine/tween/SequenceHandle.h"
#include "utility/snapshots/Snapshot.h"
#include "utility/snapshots/SnapshotTweenConfig.h"

namespace Vantro::Keldra::Common::Snapshotting {

class SnapshotTweenBuilder {
 public:
  // A null config is replaced by a fresh one with the construction values.
  SnapshotTweenBuilder(engine::Transform* target, const Snapshotting::Snapshot& snapshot,
                       std::shared_ptr<SnapshotTweenConfig> config);

  engine::Ref<engine::Transform> Target;  // reads as empty once the transform is destroyed
  Snapshotting::Snapshot Snapshot;
  std::shared_ptr<SnapshotTweenConfig> Config;  // never null

  SnapshotTweenBuilder SetTarget(engine::Transform* target) {
    Target = engine::Ref<engine::Transform>(target);
    return *this;
  }
  SnapshotTweenBuilder SetSnapshot(const Snapshotting::Snapshot& value) {
    Snapshot = value;
    return *this;
  }
  SnapshotTweenBuilder SetConfig(std::shared_ptr<SnapshotTweenConfig> config);

  SnapshotTweenBuilder SetDuration(float v) { return Change(&SnapshotTweenConfig::SetDuration, v); }
  SnapshotTweenBuilder SetPositionTweenEnabled(bool v) {
    return Change(&SnapshotTweenConfig::SetPositionTweenEnabled, v);
  }
  SnapshotTweenBuilder SetPositionSpace(engine::Space v) {
    return Change(&SnapshotTweenConfig::SetPositionSpace, v);
  }
  SnapshotTweenBuilder SetPositionEase(engine::Ease v) {
    return Change(&SnapshotTweenConfig::SetPositionEase, v);
  }
  SnapshotTweenBuilder SetPositionSnapping(bool v) {
    return Change(&SnapshotTweenConfig::SetPositionSnapping, v);
  }
  SnapshotTweenBuilder SetRotationTweenEnabled(bool v) {
    return Change(&SnapshotTweenConfig::SetRotationTweenEnabled, v);
  }
  SnapshotTweenBuilder SetRotationSpace(engine::Space v) {
    return Change(&SnapshotTweenConfig::SetRotationSpace, v);
  }
  SnapshotTweenBuilder SetRotationEase(engine::Ease v) {
    return Change(&SnapshotTweenConfig::SetRotationEase, v);
  }
  SnapshotTweenBuilder SetLocalScaleTweenEnabled(bool v) {
    return Change(&SnapshotTweenConfig::SetLocalScaleTweenEnabled, v);
  }
  SnapshotTweenBuilder SetLocalScaleEase(engine::Ease v) {
    return Change(&SnapshotTweenConfig::SetLocalScaleEase, v);
  }
  SnapshotTweenBuilder SetAllEase(engine::Ease v) { return Change(&SnapshotTweenConfig::SetAllEase, v); }
  SnapshotTweenBuilder SetAllSpace(engine::Space v) { return Change(&SnapshotTweenConfig::SetAllSpace, v); }
  SnapshotTweenBuilder SetAllTweensEnabled(bool v) {
    return Change(&SnapshotTweenConfig::SetAllTweensEnabled, v);
  }

  // A paused sequence tagged with the target: the enabled tweens joined at its start, each over
  // the config's duration with its ease (and the position's snapping), towards the snapshot in its
  // space. Play it to start; the tweens read where the target is when the sequence starts. The
  // config is read now: later changes to it do not reach this sequence. All three disabled give an
  // empty sequence. A space other than World or Self is Core::ArgumentOutOfRangeError ("space");
  // a missing target gives an empty handle and an error in the log.
  [[nodiscard]] engine::SequenceHandle Build() const;

 private:
  template <typename V>
  SnapshotTweenBuilder Change(SnapshotTweenConfig& (SnapshotTweenConfig::*setter)(V), V value) {
    ((*Config).*setter)(value);
    return *this;
  }
};

}  // namespace Vantro::Keldra::Common::Snapshotting
