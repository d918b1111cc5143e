#pragma once
// How a snapshot tween runs (see SnapshotTweenBuilder::Build): its length, and per property
// whether it is tweened, in which space and with which ease. Scale is always the local scale.
// Every setter assigns and returns the same config, so settings chain:
//   config.SetDuration(0.4f).SetAllEase(engine::Ease::OutQuad).SetRotationTweenEnabled(false);
// Stored under the field names below; a space other than World (0) or Self (1) fails the load.
#include "engine/data/Space.h"
#include "engine/data/FieldsFwd.h"
#include "engine/tween/Ease.h"

namespace Vantro::Keldra::Common::Snapshotting {

class SnapshotTweenConfig {
 public:
  float Duration = 1.0f;  // seconds
  bool PositionTweenEnabled = true;
  engine::Space PositionSpace = engine::Space::Self;
  engine::Ease PositionEase = engine::Ease::Linear;
  bool PositionSnapping = false;  // written positions rounded to whole numbers
  bool RotationTweenEnabled = true;
  engine::Space RotationSpace = engine::Space::Self;
  engine::Ease RotationEase = engine::Ease::Linear;
  bool LocalScaleTweenEnabled = true;
  engine::Ease LocalScaleEase = engine::Ease::Linear;

  SnapshotTweenConfig& SetDuration(float duration) {
    Duration = duration;
    return *this;
  }
  SnapshotTweenConfig& SetPositionTweenEnabled(bool enabled) {
    PositionTweenEnabled = enabled;
    return *this;
  }
  SnapshotTweenConfig& SetPositionSpace(engine::Space space) {
    PositionSpace = space;
    return *this;
  }
  SnapshotTweenConfig& SetPositionEase(engine::Ease ease) {
    PositionEase = ease;
    return *this;
  }
  SnapshotTweenConfig& SetPositionSnapping(bool snapping) {
    PositionSnapping = snapping;
    return *this;
  }
  SnapshotTweenConfig& SetRotationTweenEnabled(bool enabled) {
    RotationTweenEnabled = enabled;
    return *this;
  }
  SnapshotTweenConfig& SetRotationSpace(engine::Space space) {
    RotationSpace = space;
    return *this;
  }
  SnapshotTweenConfig& SetRotationEase(engine::Ease ease) {
    RotationEase = ease;
    return *this;
  }
  SnapshotTweenConfig& SetLocalScaleTweenEnabled(bool enabled) {
    LocalScaleTweenEnabled = enabled;
    return *this;
  }
  SnapshotTweenConfig& SetLocalScaleEase(engine::Ease ease) {
    LocalScaleEase = ease;
    return *this;
  }
  // The three eases.
  SnapshotTweenConfig& SetAllEase(engine::Ease ease) {
    PositionEase = RotationEase = LocalScaleEase = ease;
    return *this;
  }
  // Position and rotation space.
  SnapshotTweenConfig& SetAllSpace(engine::Space space) {
    PositionSpace = RotationSpace = space;
    return *this;
  }
  // The three enable flags.
  SnapshotTweenConfig& SetAllTweensEnabled(bool enabled) {
    PositionTweenEnabled = RotationTweenEnabled = LocalScaleTweenEnabled = enabled;
    return *this;
  }

  bool operator==(const SnapshotTweenConfig&) const = default;
  static void DescribeFields(engine::Fields<SnapshotTweenConfig>& f);
};

}  // namespace Vantro::Keldra::Common::Snapshotting
