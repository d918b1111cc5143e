#pragma once
// Animates its own object back and forth between two configured snapshots, each way with its own
// tween config. The state flips when a tween starts, not when it ends, so two quick TweenToNext
// calls go to the second snapshot and back. A new tween first ends the running one (completing it
// when asked, which runs its callbacks), then takes over the state: IsCurrentlyTweening stays true
// until the new tween ends. The running tween dies with the component. Callbacks run at the end of
// their tween, after IsCurrentlyTweening has become false.
#include <functional>
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"
#include "engine/tween/SequenceHandle.h"
#include "utility/snapshots/Snapshot.h"
#include "utility/snapshots/SnapshotTweenConfig.h"

namespace Vantro::Keldra::Common::Utility {

class TwoWayTweener : public engine::MonoBehaviour {
 public:
  enum class State { First = 0, Second = 1 };

  Snapshotting::Snapshot FirstSnapshot;
  Snapshotting::Snapshot SecondSnapshot;
  std::shared_ptr<Snapshotting::SnapshotTweenConfig> ToFirstTweenConfig =
      std::make_shared<Snapshotting::SnapshotTweenConfig>();
  std::shared_ptr<Snapshotting::SnapshotTweenConfig> ToSecondTweenConfig =
      std::make_shared<Snapshotting::SnapshotTweenConfig>();
  State CurrentState = State::First;
  engine::SequenceHandle ActiveTween;  // empty when none runs
  bool IsCurrentlyTweening = false;

  // Tweens this object to the first (second) snapshot from wherever it is now; `callback` (if
  // any) runs when that tween ends. With completeActiveTween the running tween first jumps to its end.
  void TweenToFirst(bool completeActiveTween = false, std::function<void()> callback = {});
  void TweenToSecond(bool completeActiveTween = false, std::function<void()> callback = {});
  // To the other one; a CurrentState that is neither raises Core::ArgumentOutOfRangeError.
  void TweenToNext(bool completeActiveTween = false, std::function<void()> callback = {});

  void OnDestroy() override;

  static void DescribeFields(engine::Fields<TwoWayTweener>& f);

 private:
  void TweenTo(State state, const Snapshotting::Snapshot& target,
               const std::shared_ptr<Snapshotting::SnapshotTweenConfig>& config, bool completeActiveTween,
               std::function<void()> callback);
};

}  // namespace Vantro::Keldra::Common::Utility
