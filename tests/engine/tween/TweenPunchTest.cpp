#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/PunchCurve.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

using testing::TweenFixture;

TEST(TweenPunchCurve, FollowsTheDocumentedFormula) {
  const Vector3 punch{0, 2, 0};
  EXPECT_EQ(PunchOffset(punch, 0, 10, 1), Vector3::Zero());
  EXPECT_EQ(PunchOffset(punch, 1, 10, 1), Vector3::Zero());
  // First crest at u = 1/40 (a quarter of the first of 10 oscillations), first trough at 3/40.
  EXPECT_NEAR(PunchOffset(punch, 1.0f / 40, 10, 1).y, 2 * (1 - 1.0f / 40), 1e-5f);
  EXPECT_NEAR(PunchOffset(punch, 3.0f / 40, 10, 1).y, -2 * (1 - 3.0f / 40), 1e-5f);
  EXPECT_NEAR(PunchOffset(punch, 3.0f / 40, 10, 0.25f).y, -0.5f * (1 - 3.0f / 40), 1e-5f);
  EXPECT_EQ(PunchOffset(punch, 3.0f / 40, 10, 0).y, 0.0f);
  // Vibrato below 1 counts as one oscillation: crest at u = 1/4.
  EXPECT_NEAR(PunchOffset(punch, 0.25f, 0, 1).y, 2 * 0.75f, 1e-5f);
}

class TweenPunch : public TweenFixture {};

// Samples a punch of a scale at a fine step and reports what it did.
struct PunchRun {
  float highest = 0, lowest = 0;  // extreme offsets along y
  int crossings = 0;              // sign changes of the offset
  Vector3 last;
  bool completed = false;
};

PunchRun RunPunch(Vector3 origin, float elasticity) {
  Vector3 scale = origin;
  PunchRun run;
  Tweens::Punch([&] { return scale; }, [&](Vector3 v) { scale = v; }, Vector3{0, 1, 0}, 0.5f, 10, elasticity)
      .OnComplete([&] { run.completed = true; });
  float previous = 0;
  for (int i = 0; i < 1100 && !run.completed; ++i) {
    Tweens::Update(0.0005f, 0.0005f);
    const float offset = scale.y - origin.y;
    run.highest = std::max(run.highest, offset);
    run.lowest = std::min(run.lowest, offset);
    if ((offset > 0 && previous < 0) || (offset < 0 && previous > 0)) ++run.crossings;
    if (offset != 0) previous = offset;
    EXPECT_EQ(scale.x, origin.x);  // only the punched axis moves
  }
  run.last = scale;
  return run;
}

TEST_F(TweenPunch, VibratesAndReturnsExactlyToTheOrigin) {
  const Vector3 origin{1.5f, 1.5f, 1.5f};
  const PunchRun run = RunPunch(origin, 1);
  EXPECT_TRUE(run.completed);
  EXPECT_EQ(run.last, origin);
  EXPECT_GT(run.highest, 0.95f);      // nearly the full punch on the first crest
  EXPECT_LT(run.lowest, -0.85f);      // elasticity 1 swings back as far
  EXPECT_NEAR(run.crossings, 19, 1);  // ten oscillations
}

TEST_F(TweenPunch, ZeroElasticityNeverPassesTheOrigin) {
  const PunchRun run = RunPunch(Vector3::One(), 0);
  EXPECT_TRUE(run.completed);
  EXPECT_EQ(run.last, Vector3::One());
  EXPECT_GT(run.highest, 0.95f);
  EXPECT_EQ(run.lowest, 0.0f);
}

// The score panel's pattern: a busy flag set when the punch starts and cleared by its completion.
TEST_F(TweenPunch, CompletionCallbackClearsABusyFlagAfterTheScaleIsBack) {
  Vector3 scale{2, 2, 2};
  bool isPlaying = true;
  Vector3 scaleAtCompletion;
  Tweens::Punch([&] { return scale; }, [&](Vector3 v) { scale = v; }, scale * 0.125f, 0.5f, 10, 1)
      .OnComplete([&] {
        isPlaying = false;
        scaleAtCompletion = scale;
      });
  Frames(1, 0.0125f);  // the first crest
  EXPECT_TRUE(isPlaying);
  EXPECT_GT(scale.x, 2.2f);
  Frames(40, 0.0125f);
  EXPECT_FALSE(isPlaying);
  EXPECT_EQ(scaleAtCompletion, (Vector3{2, 2, 2}));
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenPunch, OriginIsReadWhenThePunchStarts) {
  Vector3 position{0, 0, 0};
  Tweens::Punch([&] { return position; }, [&](Vector3 v) { position = v; }, Vector3{1, 0, 0}, 0.25f)
      .SetDelay(0.5f);
  Frames(1, 0.25f);
  position = {5, 0, 0};
  Frames(4, 0.25f);
  EXPECT_EQ(position, (Vector3{5, 0, 0}));
}

}  // namespace
}  // namespace engine
