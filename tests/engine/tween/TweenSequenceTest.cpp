/*
 * Checks sequences, which place tweens, intervals and callbacks on one time line and run them as a
 * single tween. The fixture's helpers build linear moves of x and y that record their name on
 * completion, so a test can compare both the values and the order of events. Elements are added
 * first, then frames are stepped by hand; once a sequence has started or been nested, it refuses
 * further building. From then on the outermost sequence alone decides when its children run,
 * finish or die.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

using testing::TweenFixture;

class TweenSequence : public TweenFixture {
 protected:
  float x = 0, y = 0;
  std::vector<std::string> events;

  // Linear, so the value in mid-move can be worked out by hand. The getter is read when the move
  // begins, so chained moves continue from where the previous one ended.
  TweenHandle MoveX(float to, float seconds, std::string name) {
    return Tweens::To([this] { return x; }, [this](float v) { x = v; }, to, seconds)
        .SetEase(Ease::Linear)
        .OnComplete([this, name] { events.push_back(name); });
  }
  TweenHandle MoveY(float to, float seconds, std::string name) {
    return Tweens::To([this] { return y; }, [this](float v) { y = v; }, to, seconds)
        .SetEase(Ease::Linear)
        .OnComplete([this, name] { events.push_back(name); });
  }
  // The closure keeps its own copy of the name but points at the fixture, so it may only be used
  // while the test runs.
  std::function<void()> Note(std::string name) {
    return [this, name] { events.push_back(name); };
  }
};

TEST_F(TweenSequence, AppendJoinAndCallbacksRunInTimeLineOrder) {
  SequenceHandle s = Tweens::Sequence();
  s.Append(MoveX(1, 1, "x1"))
      .Join(MoveY(2, 1, "y2"))
      .AppendCallback(Note("middle"))
      .Append(MoveX(3, 1, "x3"))
      .AppendCallback(Note("last"));
  s.OnComplete(Note("sequence"));
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 1u);  // the nested tweens count as part of the sequence

  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FLOAT_EQ(y, 1.0f);  // joined: in parallel from the start
  Frames(1, 0.5f);
  // All three fall at 1.0 s: the tweens complete in the order they were added, and the callback
  // appended after them comes last.
  EXPECT_EQ(events, (std::vector<std::string>{"x1", "y2", "middle"}));
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(x, 2.0f);  // the second x tween read its start value (1) when it began
  Frames(1, 0.5f);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"x1", "y2", "middle", "x3", "last", "sequence"}));
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenSequence, OneLongFrameRunsTheWholeTimeLineInOrder) {
  SequenceHandle s = Tweens::Sequence();
  s.Append(MoveX(1, 1, "x1")).AppendCallback(Note("between")).Append(MoveX(5, 1, "x5"));
  // One 10 s step covers the whole 2 s line. The second move must still start after the first has
  // ended, and the callback must run between them.
  Frames(1, 10.0f);
  EXPECT_EQ(x, 5.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"x1", "between", "x5"}));
}

TEST_F(TweenSequence, InsertAndIntervalsPlaceElementsInTime) {
  SequenceHandle s = Tweens::Sequence();
  // The interval fills 0 to 0.5 and x runs from 0.5 to 1.0. Inserted elements take absolute times:
  // y runs from 0.25 to 0.5 and leaves the duration at 1.0.
  s.AppendInterval(0.5f)
      .Append(MoveX(1, 0.5f, "x"))
      .Insert(0.25f, MoveY(1, 0.25f, "y"))
      .InsertCallback(0.75f, Note("at 0.75"))
      .InsertCallback(0.0f, Note("at 0"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Frames(1, 0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"at 0"}));
  EXPECT_EQ(x, 0.0f);
  Frames(1, 0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"at 0", "y"}));
  Frames(1, 0.25f);
  // At 0.75 s x is 0.25 s into its 0.5 s move, hence halfway.
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(events.back(), "at 0.75");
  Frames(1, 0.25f);
  EXPECT_EQ(events.back(), "x");
}

TEST_F(TweenSequence, NestedTweensOnlyRunWithTheirSequence) {
  ScopedLogCapture log;
  TweenHandle inner = MoveX(1, 1, "x");
  SequenceHandle s = Tweens::Sequence().Append(inner);
  s.Pause();
  Frames(4, 0.5f);
  EXPECT_EQ(x, 0.0f);
  inner.Play();  // refused: the sequence controls it
  inner.Kill();
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "belongs to a sequence"));
  EXPECT_TRUE(inner.IsActive());
  // Would move x if the refused Play() had taken effect, as the sequence itself is still paused.
  Frames(1, 0.5f);
  EXPECT_EQ(x, 0.0f);
  s.Play();
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_TRUE(inner.IsPlaying());
  s.Kill();
  EXPECT_FALSE(inner.IsActive());  // killed with its sequence
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenSequence, AnEmptySequenceCompletesOnItsFirstUpdate) {
  int completions = 0;
  // No handle is kept: the running sequence does not depend on one.
  Tweens::Sequence().OnComplete([&] { ++completions; });
  Frames(1, 0.016f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

// The two-way mover pattern: a callback at the end of one sequence kills it and starts the next.
TEST_F(TweenSequence, ACallbackMayKillItsOwnSequenceAndStartAnother) {
  SequenceHandle active;
  int legs = 0;
  // A std::function, so that the callback can call it again. It captures by reference, so the
  // handle and the counter have to outlive every leg.
  std::function<void()> startLeg = [&] {
    // On the first leg the handle is empty and this does nothing. Later it kills the sequence
    // whose callback is running at that moment.
    active.Kill();
    // The legs go to 1, 0, 1, 0, so the fourth ends with x back at 0.
    const float to = legs++ % 2 == 0 ? 1.0f : 0.0f;
    active = Tweens::Sequence();
    active.Join(MoveX(to, 0.5f, "leg")).AppendCallback([&] {
      if (legs < 4) startLeg();
    });
  };
  startLeg();
  Frames(20, 0.25f);
  EXPECT_EQ(legs, 4);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(events.size(), 4u);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenSequence, BuildingIsRefusedOnceStartedAndForUnfitTweens) {
  ScopedLogCapture log;
  TweenHandle started = MoveY(1, 1, "y");
  // Starts the tween on its own, which makes it unfit for nesting.
  Frames(1, 0.25f);
  SequenceHandle s = Tweens::Sequence();
  s.Append(started);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "the tween has already started"));
  EXPECT_EQ(Tweens::ActiveCount(), 2u);  // `started` still runs on its own
  EXPECT_EQ(s.Duration(), 0.0f);

  SequenceHandle a = Tweens::Sequence(), b = Tweens::Sequence();
  TweenHandle t = MoveX(1, 1, "x");
  // The first sequence takes the tween, so the second is refused the same one. After that the
  // first is itself nested and can no longer be extended.
  a.Append(t);
  b.Append(t);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "already nested"));
  b.Append(a);
  a.Append(MoveX(2, 1, "x2"));
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "the sequence is nested"));
  b.Append(b);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "cannot contain itself"));
  b.Append(TweenHandle());
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "the tween is empty"));
  Frames(1, 0.25f);
  b.AppendInterval(1);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "already started"));
  // Only the nested sequence's 1 s counts; an accepted interval would have made it 2.
  EXPECT_FLOAT_EQ(b.Duration(), 1.0f);
}

TEST_F(TweenSequence, NestedSequencesFollowTheOuterTimeLine) {
  SequenceHandle inner = Tweens::Sequence();
  inner.Append(MoveX(1, 0.5f, "x1")).Append(MoveX(2, 0.5f, "x2"));
  SequenceHandle outer = Tweens::Sequence();
  outer.Append(MoveY(1, 0.5f, "y")).Append(inner).AppendCallback(Note("done"));
  EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
  // Puts the outer line at 1.0 s, which is 0.5 s into the inner sequence: its first move has just
  // ended.
  Frames(2, 0.5f);
  EXPECT_EQ(x, 1.0f);
  Frames(1, 0.5f);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"y", "x1", "x2", "done"}));
}

TEST_F(TweenSequence, RewindRestoresTheStartAndRestartReplays) {
  SequenceHandle s = Tweens::Sequence();
  s.Append(MoveX(1, 0.5f, "x1")).Append(MoveX(3, 0.5f, "x3")).AppendCallback(Note("end"));
  // Without this the finished sequence would be killed, and Rewind() would have nothing to act on.
  s.SetAutoKill(false);
  Frames(2, 0.5f);
  EXPECT_EQ(x, 3.0f);
  // Undoing the second move writes 1, then undoing the first writes 0. The other order would leave
  // x at 1.
  s.Rewind();
  EXPECT_EQ(x, 0.0f);  // latest first, so the earliest start value wins
  EXPECT_FALSE(s.IsPlaying());
  s.Restart();
  // Past the first move and halfway through the second, from 1 to 3.
  Frames(1, 0.75f);
  EXPECT_FLOAT_EQ(x, 2.0f);
  Frames(1, 0.25f);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"x1", "x3", "end", "x1", "x3", "end"}));
}

TEST_F(TweenSequence, CompleteRunsWhatIsLeftInOrderAndADelayedSequenceWaits) {
  SequenceHandle s = Tweens::Sequence();
  s.Append(MoveX(1, 1, "x1")).AppendCallback(Note("cb")).Append(MoveY(4, 1, "y4"));
  s.SetDelay(1);
  Frames(1, 0.5f);
  EXPECT_EQ(x, 0.0f);
  // The first 0.5 s of this frame uses up the delay and the rest goes to the time line, so x is
  // halfway.
  Frames(1, 1.0f);
  EXPECT_FLOAT_EQ(x, 0.5f);
  // Jumps from the middle of the first move, yet still runs the callback between the two
  // completions.
  s.Complete();
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 4.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"x1", "cb", "y4"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequence, EveryChildCompletesAtTheEndWhateverFloatRoundingDoes) {
  // At 100000 s a float cannot hold the extra millisecond: time + duration - time comes out as 0.
  SequenceHandle s = Tweens::Sequence().Insert(100000, MoveX(1, 0.001f, "x"));
  // Neighbouring floats near 100000 are 1/128 apart, so the child's end time rounds to its start
  // time. Completion therefore must not depend on comparing the two.
  s.Complete();
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"x"}));
}

TEST_F(TweenSequence, AThrowingNestedSetterKillsTheWholeSequence) {
  ScopedLogCapture log;
  TweenHandle broken =
      Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("gone"); }, 1.0f, 1.0f);
  // Its own setter works, but it dies too: a failing child ends the sequence as a whole.
  TweenHandle fine = MoveX(1, 1, "x");
  SequenceHandle s = Tweens::Sequence().Append(fine).Join(broken);
  // The exception must be caught inside the update and not reach the frame loop.
  EXPECT_NO_THROW(Frames(1, 0.5f));
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(fine.IsActive());
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "killed a sequence tween"));
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine
