// Transform tweens and keyframe curves as eases.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/tween/KeyframeCurve.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Places the child under a parent at x = 10 with scale 2, so the world x is 10 + 2 * local x until
// a test turns the parent. World and local tweens therefore give different numbers, and one that
// drove the wrong space would fail.
class TweenTransformTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    parent = GameObject::Create("Parent")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    child = GameObject::Create("Child")->transform();
    child->SetParent(parent, false);
  }
  // Passes the same step as both deltas, so a test moves the tweens by hand and waits for no real
  // frames.
  static void Step(float dt) { Tweens::Update(dt, dt); }
  Transform* parent = nullptr;
  Transform* child = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TweenTransformTest, EachShortcutDrivesItsPropertyInItsSpace) {
  // World x runs from 10 to 14, so halfway is 12, and locally (12 - 10) / 2 = 1.
  TransformTweens::DOMove(child, {14, 0, 0}, 1).SetEase(Ease::Linear);
  Step(0.5f);
  ExpectNear(child->position(), {12, 0, 0});
  ExpectNear(child->localPosition(), {1, 0, 0});
  Tweens::KillAll();

  child->SetLocalPosition({0, 0, 0});
  TransformTweens::DOLocalMove(child, {2.4f, 0, 0}, 1, true).SetEase(Ease::Linear);
  Step(0.5f);
  ExpectNear(child->localPosition(), {1, 0, 0});  // 1.2, snapped
  Tweens::KillAll();

  const Quaternion quarter = Quaternion::Euler(0, 0, 90);
  parent->SetLocalRotation(quarter);
  // The parent already has this rotation, so the child's local rotation must end as identity. The
  // absolute value is taken because q and -q are the same rotation.
  TransformTweens::DORotateQuaternion(child, quarter, 1).SetEase(Ease::Linear);
  Step(1);
  EXPECT_NEAR(std::fabs(child->localRotation().w), 1, 1e-5f) << "the world rotation the parent gives already";
  // No ease is set, since a full-length step lands on the end value.
  TransformTweens::DOLocalRotateQuaternion(child, quarter, 1);
  Step(1);
  EXPECT_NEAR(child->localRotation().z, quarter.z, 1e-5f);

  TransformTweens::DOScale(child, {3, 3, 3}, 1).SetEase(Ease::Linear);
  Step(0.5f);
  ExpectNear(child->localScale(), {2, 2, 2});
  // The scale tween is only half done, so it is the one left to kill; the finished rotations no
  // longer count.
  EXPECT_EQ(Tweens::Kill(child), 1u) << "tagged with its transform";
}

TEST_F(TweenTransformTest, AMissingOrDestroyedTargetStopsTheTween) {
  EXPECT_FALSE(TransformTweens::DOMove(nullptr, {1, 1, 1}, 1));
  EXPECT_EQ(log->Count("the target transform is missing"), 1u);
  TweenHandle h = TransformTweens::DOScale(child, {3, 3, 3}, 1);
  Step(0.1f);
  DestroyImmediate(child->gameObject());
  Step(0.1f);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(KeyframeCurveTest, HermiteSegmentsBetweenKeysHeldOutside) {
  const KeyframeCurve linear = KeyframeCurve::Linear(), easeInOut = KeyframeCurve::EaseInOut();
  const KeyframeCurve unsorted({{1, 10, 0, 0}, {0, 0, 0, 0}, {2, 10, 0, 0}});
  struct Case {
    // A reference member bound to a temporary in a braced initializer keeps it alive as long as
    // the array, so the curves built inside the table stay valid.
    const KeyframeCurve& curve;
    float time, value;
  };
  // With flat tangents a segment follows 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
  // Outside the keys the nearest key's value holds, and an empty curve gives 0.
  const Case cases[] = {
      {linear, 0.5f, 0.5f},
      {linear, 0.25f, 0.25f},
      {linear, -1, 0},
      {linear, 2, 1},
      {easeInOut, 0.5f, 0.5f},
      {easeInOut, 0.25f, 0.15625f},
      {unsorted, 0.5f, 5},
      {unsorted, 1.5f, 10},
      {unsorted, NAN, 0},
      {KeyframeCurve(), 0.5f, 0},
      {KeyframeCurve({{3, 7, 1, 1}}), 0, 7},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f) << c.time;
  EXPECT_EQ(unsorted.Keys().front().time, 0) << "kept in time order";
  const KeyframeCurve step({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}});
  EXPECT_EQ(step.Evaluate(0.99f), 0);
  EXPECT_EQ(step.Evaluate(1), 5) << "two keys at one time make a step";
}

TEST_F(TweenTransformTest, ACurveEasesATween) {
  float v = 0;
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1)
      .SetEase(KeyframeCurve::EaseInOut().AsEase());
  Step(0.25f);
  // The eased fraction 0.15625 times the distance of 10 gives 1.5625.
  EXPECT_NEAR(v, 1.5625f, 1e-4f);
}

}  // namespace
