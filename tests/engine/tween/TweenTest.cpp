/*
 * Checks single tweens, which read a start value through a getter and write interpolated values
 * through a setter until their time is up. Tests create a tween, configure it through the chained
 * handle and step time by hand with Frames() or Tweens::Update(). A tween reads its start value
 * once its delay is over, then on each update writes the value before its callbacks run. Finished
 * tweens are killed unless auto-kill is off, and handles to killed tweens go empty. Several tests
 * act from inside callbacks, where the set of running tweens changes while it is being updated.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

using testing::TweenFixture;

// A float property with a record of every write and of callbacks, in order.
struct Probe {
  float value = 0;
  std::vector<std::string> events;
  std::vector<float> writes;
  // Getter and setter both hold a pointer to this object, so it must stay in place and outlive
  // every tween that uses them.
  std::function<float()> Getter() {
    return [this] { return value; };
  }
  std::function<void(float)> Setter() {
    return [this](float v) {
      value = v;
      writes.push_back(v);
      // Writes share one list with whatever a test adds, such as "complete", so the order between
      // a write and a callback can be checked.
      events.push_back("set " + std::to_string(v));
    };
  }
};

class TweenCore : public TweenFixture {};

TEST_F(TweenCore, ReachesTheEndValueOnTimeAndCompletesOnceAfterTheLastWrite) {
  Probe p;
  int completions = 0;
  TweenHandle h = Tweens::To(p.Getter(), p.Setter(), 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
    ++completions;
    p.events.push_back("complete");
  });
  EXPECT_TRUE(h.IsActive());
  EXPECT_TRUE(h.IsPlaying());
  EXPECT_EQ(Tweens::ActiveCount(), 1u);

  Frames(3, 0.25f);
  // Linear from 0 to 10 in one second: each 0.25 s adds 2.5.
  EXPECT_EQ(p.writes, (std::vector<float>{2.5f, 5.0f, 7.5f}));
  EXPECT_FLOAT_EQ(h.Elapsed(), 0.75f);
  EXPECT_FALSE(h.IsComplete());

  Frames(1, 0.25f);
  EXPECT_EQ(p.value, 10.0f);
  EXPECT_EQ(completions, 1);
  // Stops the test here if the list is too short, as the index size() - 2 below would wrap around.
  ASSERT_GE(p.events.size(), 2u);
  EXPECT_EQ(p.events.back(), "complete");
  EXPECT_EQ(p.events[p.events.size() - 2], "set " + std::to_string(10.0f));
  // Auto-killed: every copy of the handle is empty now.
  EXPECT_FALSE(h.IsActive());
  EXPECT_TRUE(h.IsFinished());
  EXPECT_EQ(Tweens::ActiveCount(), 0u);

  // Frames after the end must add neither a write nor a completion.
  Frames(4, 0.25f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(p.writes.size(), 4u);
}

TEST_F(TweenCore, FrameTimesThatDoNotSumExactlyStillEndOnTheExpectedFrame) {
  Probe p;
  int completions = 0;
  Tweens::To(p.Getter(), p.Setter(), 1.0f, 1.0f).OnComplete([&] { ++completions; });
  Frames(59, 1 / 60.0f);
  EXPECT_EQ(completions, 0);
  // The shortfall has to count as finished; otherwise the end would slip to a 61st frame.
  Frames(1, 1 / 60.0f);  // sixty frames of 1/60 s sum to 0.9999997 s
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(p.value, 1.0f);
}

TEST_F(TweenCore, DefaultEaseIsOutQuadAndIsASetting) {
  Probe a, b;
  Tweens::To(a.Getter(), a.Setter(), 1.0f, 1.0f);
  // Set after the first tween was made but before any update. The first keeps OutQuad, so the
  // default is taken at creation.
  Tweens::SetDefaultEase(Ease::Linear);
  Tweens::To(b.Getter(), b.Setter(), 1.0f, 1.0f);
  Frames(1, 0.5f);
  // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75.
  EXPECT_FLOAT_EQ(a.value, 0.75f);
  EXPECT_FLOAT_EQ(b.value, 0.5f);
  EXPECT_EQ(Tweens::DefaultEase(), Ease::Linear);
}

TEST_F(TweenCore, ZeroDurationCompletesOnItsFirstUpdate) {
  Probe p;
  int completions = 0;
  Tweens::To(p.Getter(), p.Setter(), 3.0f, 0.0f).OnComplete([&] { ++completions; });
  EXPECT_TRUE(p.writes.empty());  // nothing happens before the first update
  // With no duration to divide by, the tween goes straight to its end value with a single write.
  Frames(1, 0.016f);
  EXPECT_EQ(p.writes, (std::vector<float>{3.0f}));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenCore, StartValueIsReadWhenTheDelayIsOver) {
  Probe p;
  TweenHandle h = Tweens::To(p.Getter(), p.Setter(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(1, 0.25f);
  EXPECT_TRUE(p.writes.empty());
  p.value = 6;  // someone moves the property during the delay
  // Ends the delay exactly, and only now is the start value read.
  Frames(1, 0.25f);
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(p.value, 8.0f);  // halfway from 6, not from 0
  // Elapsed time leaves the delay out unless asked to include it: 0.5 s of running, 1.0 s in all.
  EXPECT_FLOAT_EQ(h.Elapsed(), 0.5f);
  EXPECT_FLOAT_EQ(h.Elapsed(true), 1.0f);
}

TEST_F(TweenCore, ChangedValuesReplaceTheGetterAndKeepTheDuration) {
  Probe p;
  p.value = 50;
  TweenHandle h = Tweens::To(p.Getter(), p.Setter(), 10.0f, 1.0f).SetEase(Ease::Linear).ChangeStartValue(2);
  Frames(1, 0.25f);
  // A quarter of the way from 2 to 10 is 2 + 8 * 0.25 = 4.
  EXPECT_FLOAT_EQ(p.value, 4.0f);  // from 2, not from the getter's 50
  h.ChangeValues(0, 100);          // mid-run: the same time with the new values
  // Elapsed time is kept at the change, so this frame reaches half of 0 to 100.
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(p.value, 50.0f);
  EXPECT_FLOAT_EQ(h.Duration(), 1.0f);
}

TEST_F(TweenCore, IntTweensRoundEachStepToTheNearestInteger) {
  int value = 0;
  std::vector<int> writes;
  Tweens::To([&] { return value; },
             [&](int v) {
               value = v;
               writes.push_back(v);
             },
             3, 1.0f)
      .SetEase(Ease::Linear);
  Frames(4, 0.25f);
  // 0.75 -> 1, 1.5 -> 2 (halves away from zero), 2.25 -> 2, then the end value.
  EXPECT_EQ(writes, (std::vector<int>{1, 2, 2, 3}));
}

TEST_F(TweenCore, IntTweensStayExactForLargeBalances) {
  int value = 2'000'000'000;
  Tweens::To([&] { return value; }, [&](int v) { value = v; }, 2'000'000'100, 1.0f).SetEase(Ease::Linear);
  // Half of the 100 to be added gives 50. Every int fits a double exactly, but near two thousand
  // million a float does not hold them all.
  Frames(1, 0.5f);
  EXPECT_EQ(value, 2'000'000'050);  // float arithmetic would land on a multiple of 128
}

// The money label pattern: one int tween made at creation, paused, kept after completion, then
// rewound (delay included), retargeted from the shown value and played for every change.
class MoneyLabel {
 public:
  // The tween's closures point at this object, so a copy or a moved label would leave them writing
  // to the old one. Pausing before the first update keeps the label untouched, and with auto-kill
  // off the same tween serves every later change.
  MoneyLabel() {
    _tween = Tweens::To([this] { return displayed; }, [this](int v) { Show(v); }, displayed, 0.5f)
                 .SetEase(Ease::Linear)
                 .SetDelay(0.25f)
                 .Pause()
                 .SetAutoKill(false);
  }
  void Animated(int newValue) {
    // After a count from 0 to 100 the rewind writes 0. Reading afterwards would start the next
    // count at 0 instead of the 100 on show.
    const int from = displayed;  // read first: rewinding writes the previous start value
    // Passing true puts the delay back as well. The values change before Play(), so the next
    // update already runs between the new ones.
    _tween.Rewind(true).ChangeValues(from, newValue).Play();
  }
  void Instant(int newValue) {
    // Pausing stops a running count, which would otherwise overwrite the new value on the next
    // update.
    _tween.Pause();
    Show(newValue);
  }
  void Show(int v) {
    displayed = v;
    label = std::to_string(v);
    ++writes;
  }
  int displayed = 0;
  std::string label;
  int writes = 0;
  TweenHandle _tween;
};

TEST_F(TweenCore, IntTweenCanBeRewoundRetargetedAndReplayed) {
  MoneyLabel money;
  TweenFixture::Frames(10, 0.1f);
  EXPECT_EQ(money.writes, 0);  // paused at once: the creation never animates

  money.Animated(100);
  Frames(1, 0.125f);
  EXPECT_EQ(money.writes, 0);  // the delay runs first
  // Completes the 0.25 s delay. The next frame is half of the 0.5 s count, hence "50".
  Frames(1, 0.125f);
  Frames(1, 0.25f);
  EXPECT_EQ(money.label, "50");
  Frames(1, 0.25f);
  EXPECT_EQ(money.label, "100");
  EXPECT_TRUE(money._tween.IsComplete());
  EXPECT_TRUE(money._tween.IsActive());  // auto-kill is off
  Frames(5, 0.25f);
  EXPECT_EQ(money.label, "100");

  // Replay: from the shown 100 to 40, the delay again included.
  money.Animated(40);
  // The rewind has cleared the completed state; a tween still marked complete would not play
  // again.
  EXPECT_FALSE(money._tween.IsComplete());
  EXPECT_TRUE(money._tween.IsPlaying());
  Frames(1, 0.25f);
  EXPECT_EQ(money.label, "100");
  Frames(1, 0.25f);
  // Half of the way from 100 down to 40.
  EXPECT_EQ(money.label, "70");
  Frames(1, 0.25f);
  EXPECT_EQ(money.label, "40");
  EXPECT_FLOAT_EQ(money._tween.Duration(), 0.5f);

  // Instant during a count: the label shows the new value and the count does not continue.
  money.Animated(1000);
  // The first frame is taken by the delay, the second covers half the count: 40 + 960 * 0.5 = 520.
  Frames(2, 0.25f);
  EXPECT_EQ(money.label, "520");
  money.Instant(7);
  Frames(4, 0.25f);
  EXPECT_EQ(money.label, "7");
}

// Auto-kill has to be off here, since the same tween is replayed after reaching its end.
TEST_F(TweenCore, RewindWritesTheStartValueAndPausesRestartReplays) {
  Probe p;
  p.value = 2;
  TweenHandle h = Tweens::To(p.Getter(), p.Setter(), 10.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(p.value, 6.0f);
  h.Rewind();
  EXPECT_FLOAT_EQ(p.value, 2.0f);
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_EQ(h.Elapsed(), 0.0f);
  // The rewind left the tween paused, so these frames must not move the value.
  Frames(2, 0.5f);
  EXPECT_FLOAT_EQ(p.value, 2.0f);

  p.value = 5;  // the start value was taken once; a replay animates the same way
  // Writes the stored start value 2 at once, so the 5 set just above is lost.
  h.Restart();
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(p.value, 6.0f);
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(p.value, 10.0f);
  EXPECT_TRUE(h.IsComplete());

  h.Play();  // a completed tween stays complete
  Frames(1, 0.5f);
  EXPECT_EQ(p.writes.size(), 5u);  // 6, 2 (Rewind), 2 (Restart), 6, 10 and no more
}

TEST_F(TweenCore, RewindBeforeStartWritesNothing) {
  Probe p;
  TweenHandle h = Tweens::To(p.Getter(), p.Setter(), 10.0f, 1.0f).SetDelay(1.0f);
  Frames(1, 0.5f);
  // Still in the delay, so no start value has been read and there is nothing to write back.
  h.Rewind();
  EXPECT_TRUE(p.writes.empty());
}

TEST_F(TweenCore, PauseHoldsAndPlayResumes) {
  Probe p;
  TweenHandle h = Tweens::To(p.Getter(), p.Setter(), 1.0f, 1.0f).SetEase(Ease::Linear);
  Frames(1, 0.25f);
  h.Pause();
  EXPECT_FALSE(h.IsPlaying());
  Frames(4, 0.25f);
  EXPECT_FLOAT_EQ(p.value, 0.25f);
  // Elapsed time stands still during the pause, so playing on continues from 0.25 without a jump.
  EXPECT_FLOAT_EQ(h.Elapsed(), 0.25f);
  h.Play();
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(p.value, 0.5f);
}

TEST_F(TweenCore, UnscaledTweensFollowTheUnscaledClock) {
  Probe scaled, unscaled;
  Tweens::To(scaled.Getter(), scaled.Setter(), 1.0f, 1.0f).SetEase(Ease::Linear);
  // SetUpdate(true) makes the tween follow the second argument of Update(), the unscaled time,
  // instead of the first.
  Tweens::To(unscaled.Getter(), unscaled.Setter(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  Tweens::Update(0.0f, 0.5f);  // time scale 0: the game is paused
  EXPECT_EQ(scaled.value, 0.0f);
  EXPECT_FLOAT_EQ(unscaled.value, 0.5f);
  Tweens::Update(0.25f, 0.0f);
  EXPECT_FLOAT_EQ(scaled.value, 0.25f);
  EXPECT_FLOAT_EQ(unscaled.value, 0.5f);
  // A negative or NaN step counts as no time at all; a NaN let through would spoil the elapsed
  // time for good.
  Tweens::Update(-1.0f, std::numeric_limits<float>::quiet_NaN());  // never backwards
  EXPECT_FLOAT_EQ(scaled.value, 0.25f);
  EXPECT_FLOAT_EQ(unscaled.value, 0.5f);
}

TEST_F(TweenCore, CompleteAndKillWithCompleteJumpToTheEndOnce) {
  Probe a, b, c;
  int completions = 0;
  TweenHandle ha =
      Tweens::To(a.Getter(), a.Setter(), 4.0f, 1.0f).SetDelay(5).Pause().OnComplete([&] { ++completions; });
  ha.Complete();  // paused and still in its delay: completes anyway
  // The first call completed and killed the tween, so this one reaches an empty handle and must
  // not count again.
  ha.Complete();
  EXPECT_EQ(a.value, 4.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(ha.IsActive());

  // Kill(true) writes the end value and runs the completion before killing, unlike the plain
  // Kill() further down.
  Tweens::To(b.Getter(), b.Setter(), 4.0f, 1.0f).OnComplete([&] { ++completions; }).Kill(true);
  EXPECT_EQ(b.value, 4.0f);
  EXPECT_EQ(completions, 2);

  TweenHandle hc = Tweens::To(c.Getter(), c.Setter(), 4.0f, 1.0f).OnComplete([&] { ++completions; });
  Frames(1, 0.5f);
  // The value reached is recorded instead of worked out, so the check does not depend on the
  // default ease.
  const float before = c.value;
  hc.Kill();
  Frames(2, 0.5f);
  EXPECT_EQ(c.value, before);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenCore, KillingItselfFromItsOwnCallbacksIsSafe) {
  Probe p, q;
  int completions = 0;
  // Declared before the tween is made, so that the callback can capture it by reference and see
  // the handle assigned afterwards.
  TweenHandle self;
  self = Tweens::To(p.Getter(), p.Setter(), 1.0f, 1.0f).OnUpdate([&] { self.Kill(); }).OnComplete([&] {
    ++completions;
  });
  TweenHandle other;
  // Auto-kill is off, so the callback's own Kill() is what ends this tween.
  other = Tweens::To(q.Getter(), q.Setter(), 1.0f, 0.5f).SetAutoKill(false).OnComplete([&] {
    other.Kill();
    other.Kill();  // already empty: a no-op
  });
  Frames(1, 0.5f);
  // The write comes before the update callback, so one write has happened by the time the tween
  // kills itself.
  EXPECT_EQ(p.writes.size(), 1u);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(other.IsActive());
  EXPECT_EQ(q.value, 1.0f);
  Frames(3, 0.5f);
  EXPECT_EQ(p.writes.size(), 1u);
  EXPECT_EQ(completions, 0);  // killed without completing
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenCore, CallbacksMayKillOthersCreateTweensAndRestartThemselves) {
  Probe a, b, c, d;
  TweenHandle hb;
  int restarts = 0;
  TweenHandle ha;
  // Created first, so it is updated before the tween it kills.
  ha = Tweens::To(a.Getter(), a.Setter(), 1.0f, 0.5f).OnComplete([&] {
    hb.Kill();  // later in the update order: must not run this frame
    Tweens::To(c.Getter(), c.Setter(), 1.0f, 0.5f).SetEase(Ease::Linear);
    // Restarts on the first completion only. The counter goes up both times and ends at 2.
    if (restarts++ == 0) ha.Restart();
  });
  hb = Tweens::To(b.Getter(), b.Setter(), 1.0f, 0.5f);
  Frames(1, 0.5f);
  EXPECT_TRUE(b.writes.empty());
  EXPECT_TRUE(c.writes.empty());   // created during the update: first runs in the next one
  EXPECT_TRUE(ha.IsActive());      // restarted from its completion: not auto-killed
  EXPECT_FLOAT_EQ(a.value, 0.0f);  // the restart wrote the start value
  Frames(1, 0.25f);
  // Its first 0.25 s of a 0.5 s linear tween; had it also run in the frame that created it, it
  // would already be at 1.
  EXPECT_FLOAT_EQ(c.value, 0.5f);
  Frames(1, 0.25f);
  EXPECT_FALSE(ha.IsActive());  // second completion: auto-killed
  EXPECT_EQ(restarts, 2);
}

TEST_F(TweenCore, AKilledHandleNeverReachesTheTweenThatReusesItsStorage) {
  Probe a, b;
  TweenHandle old = Tweens::To(a.Getter(), a.Setter(), 1.0f, 1.0f);
  // Returns the tween's storage to the pool, where the next tween can pick it up. The old handle
  // has to tell the two apart.
  old.Kill();
  TweenHandle fresh = Tweens::To(b.Getter(), b.Setter(), 1.0f, 1.0f).SetEase(Ease::Linear);
  EXPECT_FALSE(old.IsActive());
  EXPECT_FALSE(old == fresh);
  // Chained calls on an empty handle do nothing. If any of them got through, the new tween would
  // be paused or delayed, or would fail the test from its completion.
  old.Pause().SetDelay(3).OnComplete([] { FAIL() << "reached the wrong tween"; });
  old.Kill();
  Frames(1, 0.5f);
  // Halfway on time, so neither the pause nor the 3 s delay reached this tween.
  EXPECT_FLOAT_EQ(b.value, 0.5f);
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_FALSE(TweenHandle().IsActive());
  EXPECT_EQ(TweenHandle().Duration(), 0.0f);
}

TEST_F(TweenCore, AThrowingSetterKillsOnlyItsTweenAndAThrowingCallbackIsLogged) {
  ScopedLogCapture log;
  Probe ok;
  TweenHandle broken =
      Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("target is gone"); }, 1.0f, 1.0f);
  int completions = 0;
  // Its update callback throws on every frame, unlike the setter above, which is part of the
  // tween's own work.
  TweenHandle noisy = Tweens::To(ok.Getter(), ok.Setter(), 1.0f, 0.5f)
                          .OnUpdate([] { throw std::runtime_error("listener failed"); })
                          .OnComplete([&] { ++completions; });
  // Neither exception may leave the update, or the tweens after the failing one would miss their
  // frame.
  EXPECT_NO_THROW(Frames(1, 0.25f));
  EXPECT_FALSE(broken.IsActive());
  EXPECT_TRUE(noisy.IsActive());
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "target is gone"));
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "listener failed"));
  EXPECT_NO_THROW(Frames(1, 0.25f));
  EXPECT_EQ(ok.value, 1.0f);  // the faulty callback did not stop its own tween
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenCore, EmptyGetterOrSetterAndMismatchedValuesAreRefused) {
  ScopedLogCapture log;
  // A refused tween gives back an empty handle and is never added to the running ones.
  TweenHandle h = Tweens::To(
      std::function<float()>(), [](float) {}, 1.0f, 1.0f);
  EXPECT_FALSE(h.IsActive());
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "getter or setter"));
  EXPECT_EQ(Tweens::ActiveCount(), 0u);

  Probe p;
  TweenHandle f = Tweens::To(p.Getter(), p.Setter(), 1.0f, 1.0f).SetEase(Ease::Linear);
  f.ChangeEndValue(Vector3{1, 2, 3});
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "a Vector3 does not fit a float tween"));
  // The int is converted to the tween's float type. Halfway from 0 to 3 gives 1.5, which also
  // shows that the refused Vector3 left the tween working.
  f.ChangeEndValue(3);  // numbers fit
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(p.value, 1.5f);
}

TEST_F(TweenCore, UpdateFromInsideACallbackIsRefused) {
  ScopedLogCapture log;
  Probe p;
  // If the inner call were carried out, its full second would finish the tween. The value 0.25
  // shows that only the outer frame counted.
  Tweens::To(p.Getter(), p.Setter(), 1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([] { Tweens::Update(1, 1); });
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(p.value, 0.25f);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "called from inside a tween callback"));
}

TEST_F(TweenCore, VectorRotationAndColourTweensInterpolate) {
  Vector3 position{0, 0, 0};
  Quaternion rotation = Quaternion::Identity();
  Color colour = Color::Black();
  Tweens::To([&] { return position; }, [&](Vector3 v) { position = v; }, Vector3{2, 4, -8}, 1.0f)
      .SetEase(Ease::Linear);
  Tweens::To([&] { return rotation; }, [&](Quaternion q) { rotation = q; }, Quaternion::Euler(0, 0, 90), 1.0f)
      .SetEase(Ease::Linear);
  Tweens::To([&] { return colour; }, [&](Color c) { colour = c; }, Color::Clear(), 1.0f)
      .SetEase(Ease::Linear);
  Frames(1, 0.5f);
  EXPECT_EQ(position, (Vector3{1, 2, -4}));
  // Compares what the rotations do to a vector, since a quaternion and its negative describe the
  // same rotation.
  const Vector3 half = Quaternion::Euler(0, 0, 45).Rotate({1, 0, 0});
  const Vector3 got = rotation.Rotate({1, 0, 0});
  EXPECT_NEAR(got.x, half.x, 1e-5f);
  EXPECT_NEAR(got.y, half.y, 1e-5f);
  // Opaque black has alpha 1 and the clear colour 0, so halfway is 0.5.
  EXPECT_FLOAT_EQ(colour.a, 0.5f);
  Frames(1, 0.5f);
  EXPECT_EQ(rotation, Quaternion::Euler(0, 0, 90));  // exactly the end value
  EXPECT_EQ(colour, Color::Clear());
}

TEST_F(TweenCore, SnappingRoundsAndSpeedBasedWorksOutTheDuration) {
  Vector3 position{0, 0, 0};
  Tweens::To([&] { return position; }, [&](Vector3 v) { position = v; }, Vector3{3, 0, 0}, 1.0f)
      .SetEase(Ease::Linear)
      .SetSnapping(true);
  Probe p;
  p.value = 2;
  // With SetSpeedBased() the 5 is read as units per second, not as seconds, and the duration
  // follows from the distance between start and end.
  TweenHandle speed = Tweens::To(p.Getter(), p.Setter(), 12.0f, 5.0f).SetEase(Ease::Linear).SetSpeedBased();
  Frames(1, 0.5f);
  EXPECT_EQ(position, (Vector3{2, 0, 0}));  // 1.5 rounds to 2
  EXPECT_FLOAT_EQ(speed.Duration(), 2.0f);  // 10 units at 5 per second
  // A quarter of the 2 s has passed: 2 + 10 * 0.25 = 4.5.
  EXPECT_FLOAT_EQ(p.value, 4.5f);
  Frames(3, 0.5f);
  EXPECT_EQ(p.value, 12.0f);
}

TEST_F(TweenCore, KillByTargetKillsOnlyThatTargetsTweens) {
  Probe a, b;
  // Only the addresses matter: a target serves as an identity to match, and its value plays no
  // part.
  int owner = 0, other = 0;
  Tweens::To(a.Getter(), a.Setter(), 1.0f, 1.0f).SetTarget(&owner);
  Tweens::To(a.Getter(), a.Setter(), 2.0f, 1.0f).SetTarget(&owner);
  TweenHandle kept = Tweens::To(b.Getter(), b.Setter(), 1.0f, 1.0f).SetTarget(&other);
  // Returns how many tweens were killed; both belong to this target.
  EXPECT_EQ(Tweens::Kill(&owner), 2u);
  EXPECT_TRUE(kept.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 1u);
  // A null target matches nothing, so it cannot be used to kill everything.
  EXPECT_EQ(Tweens::Kill(nullptr), 0u);
}

}  // namespace
}  // namespace engine
