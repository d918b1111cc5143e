/*
 * Moves the object's transform to one of two snapshots through one private routine, which the
 * public calls reach with a state, a target and a config. That routine ends whatever ActiveTween
 * holds, records the new state, builds a sequence, appends its end callbacks, plays it and keeps
 * the handle so that the next call can end it. TweenToNext chooses by CurrentState alone, so a
 * tween still under way counts as arrived.
 */
#include "utility/tweening/TwoWayTweener.h"

#include <fmt/format.h>

#include <string>

#include "engine/data/TypeRegistry.h"
#include "framework/core/StandardErrors.h"
#include "utility/snapshots/SnapshotExtensions.h"

namespace Vantro::Keldra::Common::Utility {

using Snapshotting::SnapshotTweenConfig;

void TwoWayTweener::TweenToFirst(bool completeActiveTween, std::function<void()> callback) {
  TweenTo(State::First, FirstSnapshot, ToFirstTweenConfig, completeActiveTween, std::move(callback));
}

void TwoWayTweener::TweenToSecond(bool completeActiveTween, std::function<void()> callback) {
  TweenTo(State::Second, SecondSnapshot, ToSecondTweenConfig, completeActiveTween, std::move(callback));
}

void TwoWayTweener::TweenToNext(bool completeActiveTween, std::function<void()> callback) {
  switch (CurrentState) {
    case State::Second:
      TweenToFirst(completeActiveTween, std::move(callback));
      return;
    case State::First:
      TweenToSecond(completeActiveTween, std::move(callback));
      return;
  }
  // Reached only when CurrentState holds a number outside the enum; a 2, for example, gives a
  // message ending in "value was 2."
  const int value = static_cast<int>(CurrentState);
  throw Core::ArgumentOutOfRangeError(
      "CurrentState", std::to_string(value),
      fmt::format(
          "Specified argument was out of the range of valid values. (Parameter 'CurrentState')\nActual "
          "value was {}.",
          value));
}

void TwoWayTweener::TweenTo(State state, const Snapshotting::Snapshot& target,
                            const std::shared_ptr<SnapshotTweenConfig>& config, bool completeActiveTween,
                            std::function<void()> callback) {
  // The old tween ends first: completing it runs its callbacks, one of which clears
  // IsCurrentlyTweening, and that must not touch the state of the tween started below. A tween
  // such a callback starts is ended too (never completed, so this cannot go round for ever).
  bool complete = completeActiveTween;
  while (ActiveTween.IsActive()) {
    const engine::SequenceHandle old = ActiveTween;
    // Emptied before Kill, so a handle found here afterwards belongs to a tween that a callback
    // started, and the loop goes round again for it.
    ActiveTween = {};
    old.Kill(complete);
    complete = false;
  }
  IsCurrentlyTweening = true;
  CurrentState = state;
  engine::SequenceHandle sequence =
      Snapshotting::SnapshotExtensions::DOOrient(transform(), target, config).Build();
  // The sequence's callback holds this reference instead of a raw `this` and checks it when it
  // runs, since the component may be gone by then.
  engine::Ref<TwoWayTweener> self(this);
  sequence.AppendCallback([self] {
    if (TwoWayTweener* tweener = self.Get()) tweener->IsCurrentlyTweening = false;
  });
  if (callback) sequence.AppendCallback(std::move(callback));
  sequence.Play();
  ActiveTween = sequence;
}

void TwoWayTweener::OnDestroy() {
  const engine::SequenceHandle running = ActiveTween;
  ActiveTween = {};
  running.Kill();
}

void TwoWayTweener::DescribeFields(engine::Fields<TwoWayTweener>& f) {
  auto config = [](std::shared_ptr<SnapshotTweenConfig> TwoWayTweener::*member) {
    // A null config reads as a default one, so the getter never dereferences an empty pointer.
    return std::make_pair(
        [member](const TwoWayTweener& t) { return t.*member ? *(t.*member) : SnapshotTweenConfig(); },
        [member](TwoWayTweener& t, SnapshotTweenConfig c) {
          // Allocates a new config instead of writing into the old one, so other holders of the
          // old shared pointer see no change.
          t.*member = std::make_shared<SnapshotTweenConfig>(std::move(c));
        });
  };
  auto [getFirst, setFirst] = config(&TwoWayTweener::ToFirstTweenConfig);
  auto [getSecond, setSecond] = config(&TwoWayTweener::ToSecondTweenConfig);
  f.Add("FirstSnapshot", &TwoWayTweener::FirstSnapshot)
      .Add("SecondSnapshot", &TwoWayTweener::SecondSnapshot)
      .Property<SnapshotTweenConfig>("ToFirstTweenConfig", getFirst, setFirst)
      .Property<SnapshotTweenConfig>("ToSecondTweenConfig", getSecond, setSecond);
}

}  // namespace Vantro::Keldra::Common::Utility
