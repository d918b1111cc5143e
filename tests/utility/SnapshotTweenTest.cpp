// Tweening towards snapshots: the per-property shortcuts, the builder, the two-way tweener and the
// common tween settings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "framework/core/StandardErrors.h"
#include "tests/support/EngineFixture.h"
#include "tests/utility/UtilitySceneFixture.h"
#include "utility/snapshots/SnapshotExtensions.h"
#include "utility/tweening/BaseTweenSettings.h"
#include "utility/tweening/TwoWayTweener.h"

namespace Vantro::Keldra::Common::Snapshotting {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Tweens;
using engine::Vector3;
using Utility::BaseTweenSettings;
using Utility::TwoWayTweener;

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// The parent is moved and doubled but not turned, so the child's world x is 10 + 2 times its local
// x. The target's x of 4 thus means world 18 when taken as local, and local -3 when taken as
// world, which exposes a tween run in the wrong space.
class SnapshotTweenTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    parent = GameObject::Create("Parent")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    child = GameObject::Create("Child")->transform();
    child->SetParent(parent, false);
  }
  // Moves the tweens on by dt seconds, given for both of Update's arguments, so a test decides
  // exactly how far a tween has come.
  static void Step(float dt) { Tweens::Update(dt, dt); }

  engine::Transform* parent = nullptr;
  engine::Transform* child = nullptr;
  const Snapshot target{{4, 0, 0}, Quaternion::Euler(0, 0, 90), {3, 3, 3}};
};

TEST_F(SnapshotTweenTest, ShortcutsTweenOnePropertyInTheirSpace) {
  // Linear easing makes half the time half the way: position 0 to 4 stands at 2, and scale 1 to 3
  // at 2. The rotation keeps its default ease and is therefore checked at its end alone.
  SnapshotExtensions::DOLocalMove(child, target, 1).SetEase(engine::Ease::Linear);
  SnapshotExtensions::DOScale(child, target, 1).SetEase(engine::Ease::Linear);
  SnapshotExtensions::DOLocalRotateQuaternion(child, target, 1);
  Step(0.5f);
  ExpectNear(child->localPosition(), {2, 0, 0});
  ExpectNear(child->localScale(), {2, 2, 2});
  Step(0.5f);
  EXPECT_NEAR(child->localRotation().EulerAngles().z, 90, 1e-3f);

  // The child now stands at local x 4, which is world x 18, so reaching world x 4 needs a real
  // move.
  SnapshotExtensions::DOOrientPosition(child, target, Space::World, 1, true);
  Step(1);
  ExpectNear(child->position(), {4, 0, 0});
  SnapshotExtensions::DOOrientRotation(child, Snapshot({}, Quaternion::Identity(), {}), Space::World, 1);
  SnapshotExtensions::DOOrientScale(child, Snapshot({}, {}, {1, 1, 1}), 1);
  Step(1);
  EXPECT_NEAR(child->rotation().EulerAngles().z, 0, 1e-3f);
  EXPECT_EQ(child->localScale(), (Vector3{1, 1, 1}));
  try {
    (void)SnapshotExtensions::DOOrientPosition(child, target, static_cast<Space>(7), 1);
    ADD_FAILURE() << "no exception";
  } catch (const Core::ArgumentOutOfRangeError& e) {
    EXPECT_EQ(e.ParamName(), "space");
  }
  // Finished tweens have been removed, and the call refused for its bad space left none behind.
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(SnapshotTweenTest, TheBuilderJoinsTheEnabledTweensPausedUntilPlayed) {
  auto builder = SnapshotExtensions::DOOrient(child, target, 2.0f);
  EXPECT_EQ(builder.Config->Duration, 2.0f);
  // Each setter returns the builder, so the settings can be chained before Build turns them into
  // one sequence.
  engine::SequenceHandle sequence =
      builder.SetPositionSpace(Space::World).SetRotationTweenEnabled(false).Build();
  // Lets time pass before Play. If the sequence started by itself, the child would already have
  // moved here and the half-way values below would be off.
  Step(1);
  EXPECT_EQ(child->localPosition(), Vector3()) << "built, not played";
  sequence.Play();
  Step(1);
  ExpectNear(child->position(), {7, 0, 0});  // half way from 10 to 4 in the world
  ExpectNear(child->localScale(), {2, 2, 2});
  Step(1);
  ExpectNear(child->position(), {4, 0, 0});
  EXPECT_EQ(child->localScale(), (Vector3{3, 3, 3}));
  EXPECT_EQ(child->localRotation(), Quaternion::Identity()) << "rotation was switched off";
  EXPECT_FALSE(sequence.IsActive());

  // With every tween switched off Build still gives a usable sequence of length 0, which ends at
  // its first update after Play and leaves the child as it was.
  auto none = SnapshotExtensions::DOOrient(child, target).SetAllTweensEnabled(false).Build();
  EXPECT_EQ(none.Duration(), 0);
  none.Play();
  Step(0.1f);
  EXPECT_FALSE(none.IsActive()) << "an empty sequence completes at once";
  EXPECT_EQ(child->localScale(), (Vector3{3, 3, 3}));
}

TEST_F(SnapshotTweenTest, ASharedConfigIsChangedByTheBuilderAndReadWhenBuilding) {
  auto config = std::make_shared<SnapshotTweenConfig>();
  config->SetAllSpace(Space::Self).SetAllEase(engine::Ease::Linear).SetDuration(1);
  // The builder keeps the caller's config instead of copying it, so builders given the same config
  // see each other's changes.
  SnapshotTweenBuilder builder = SnapshotExtensions::DOOrient(child, target, config);
  const SnapshotTweenBuilder copy = builder.SetLocalScaleTweenEnabled(false);
  EXPECT_FALSE(config->LocalScaleTweenEnabled) << "the builder's setters change the shared config";
  EXPECT_EQ(copy.Config, config);
  engine::SequenceHandle sequence = builder.Build();
  // Build has already taken the values. Otherwise a linear tween of 10 seconds would stand at 0.4
  // after one second instead of 4, and the scale would have begun to grow.
  config->SetDuration(10).SetLocalScaleTweenEnabled(true);  // after building: no effect
  sequence.Play();
  Step(1);
  EXPECT_EQ(child->localPosition(), (Vector3{4, 0, 0}));
  EXPECT_EQ(child->localScale(), (Vector3{1, 1, 1}));

  // A null transform is no exception here: Build logs an error and returns an empty handle, which
  // callers can test as a condition.
  EXPECT_FALSE(SnapshotExtensions::DOOrient(static_cast<engine::Transform*>(nullptr), target).Build());
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "the target transform is missing"));
  try {
    (void)SnapshotExtensions::DOOrient(child, target).SetRotationSpace(static_cast<Space>(5)).Build();
    ADD_FAILURE() << "no exception";
  } catch (const Core::ArgumentOutOfRangeError& e) {
    EXPECT_EQ(e.ParamName(), "space");
  }
}

// Sets the two snapshots 10 apart on the x axis with linear tweens of one second, so from either
// end x changes by 10 per second and the expected positions can be read from the elapsed time.
class TwoWayTweenerTest : public SnapshotTweenTest {
 protected:
  void SetUp() override {
    SnapshotTweenTest::SetUp();
    tweener = child->gameObject()->AddComponent<TwoWayTweener>();
    tweener->FirstSnapshot = Snapshot({0, 0, 0}, {}, {1, 1, 1});
    tweener->SecondSnapshot = Snapshot({10, 0, 0}, {}, {1, 1, 1});
    tweener->ToFirstTweenConfig->SetAllEase(engine::Ease::Linear).SetDuration(1);
    tweener->ToSecondTweenConfig->SetAllEase(engine::Ease::Linear).SetDuration(1);
  }
  float X() const { return child->localPosition().x; }
  TwoWayTweener* tweener = nullptr;
};

TEST_F(TwoWayTweenerTest, AToweenChangesTheStateAtOnceAndClearsTheFlagAtItsEnd) {
  std::vector<std::string> done;
  tweener->TweenToSecond(false, [&] { done.push_back("second"); });
  // The state names the goal of the tween, not where the object is: it is already Second while x
  // is still 0.
  EXPECT_EQ(tweener->CurrentState, TwoWayTweener::State::Second);
  EXPECT_TRUE(tweener->IsCurrentlyTweening);
  Step(0.5f);
  EXPECT_FLOAT_EQ(X(), 5);
  Step(0.5f);
  EXPECT_FLOAT_EQ(X(), 10);
  EXPECT_FALSE(tweener->IsCurrentlyTweening);
  EXPECT_EQ(done, (std::vector<std::string>{"second"}));

  // No time passes between the calls, so the direction has to come from CurrentState and not from
  // the position; each call replaces the tween started by the one before.
  tweener->TweenToNext();
  tweener->TweenToNext();
  EXPECT_EQ(tweener->CurrentState, TwoWayTweener::State::Second) << "second, first, then second again";
  tweener->TweenToNext();
  EXPECT_EQ(tweener->CurrentState, TwoWayTweener::State::First);
  Step(1);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_FALSE(tweener->IsCurrentlyTweening);
}

TEST_F(TwoWayTweenerTest, ANewTweenKillsTheRunningOneAndStartsWhereTheObjectIs) {
  std::vector<std::string> done;
  tweener->TweenToSecond(false, [&] { done.push_back("second"); });
  Step(0.4f);
  // With false the running tween is stopped where it is, at x = 4. The new one still takes its
  // full second for the shorter way, so half a second later x is 2.
  tweener->TweenToFirst(false, [&] { done.push_back("first"); });
  Step(0.5f);
  EXPECT_FLOAT_EQ(X(), 2) << "half way from 4 back to 0";
  EXPECT_TRUE(tweener->IsCurrentlyTweening);
  Step(0.5f);
  EXPECT_EQ(done, (std::vector<std::string>{"first"})) << "the killed tween's callback never runs";
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TwoWayTweenerTest, CompletingTheRunningTweenDoesNotEndTheNewOnesFlag) {
  std::vector<std::string> done;
  tweener->TweenToSecond(false, [&] { done.push_back("second"); });
  Step(0.4f);
  // With true the running tween is first brought to its end: x jumps to 10 and its callback runs
  // inside this call. The new tween then starts from 10 and stands at 5 after half a second.
  tweener->TweenToFirst(true, [&] { done.push_back("first"); });
  EXPECT_EQ(done, (std::vector<std::string>{"second"})) << "completed: its callbacks ran";
  EXPECT_TRUE(tweener->IsCurrentlyTweening) << "the old tween's end must not clear the new tween's flag";
  EXPECT_EQ(tweener->CurrentState, TwoWayTweener::State::First);
  Step(0.5f);
  EXPECT_FLOAT_EQ(X(), 5) << "from the second snapshot, where completing put it";
  EXPECT_TRUE(tweener->IsCurrentlyTweening);
  Step(0.5f);
  EXPECT_FALSE(tweener->IsCurrentlyTweening);
  EXPECT_EQ(done, (std::vector<std::string>{"second", "first"}));
}

TEST_F(TwoWayTweenerTest, ACallbackThatStartsAnotherTweenLeavesOneTweenRunning) {
  tweener->TweenToSecond(false, [&] { tweener->TweenToFirst(); });
  Step(0.5f);
  // The nested call starts its tween in the middle of this one. That tween has to be ended before
  // the outer one starts, or two tweens would pull the same transform in opposite directions.
  tweener->TweenToSecond(true);  // completing runs the callback, which starts a tween to the first
  EXPECT_EQ(tweener->CurrentState, TwoWayTweener::State::Second);
  EXPECT_EQ(Tweens::ActiveCount(), 1u);
  // Ending at 10 and not at 0 confirms that the surviving tween is the one of the outer call.
  Step(1);
  EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(TwoWayTweenerTest, ADestroyedTweenerTakesItsTweenAlongAndABadStateIsRefused) {
  // A value outside the enumeration has no next state, so TweenToNext throws instead of choosing a
  // direction.
  tweener->CurrentState = static_cast<TwoWayTweener::State>(3);
  EXPECT_THROW(tweener->TweenToNext(), Core::ArgumentOutOfRangeError);
  tweener->CurrentState = TwoWayTweener::State::First;
  bool called = false;
  tweener->TweenToSecond(false, [&] { called = true; });
  Step(0.5f);
  // Destroys the component alone; the child lives on, so its position can still be read. The tween
  // is killed and not completed, which is why x stays at 5 and the callback is not called.
  engine::DestroyImmediate(tweener);
  Step(1);
  EXPECT_FALSE(called);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
  EXPECT_FLOAT_EQ(X(), 5) << "stopped where it was";
}

class TwoWayTweenerSceneTest : public testsupport::UtilitySceneTest {};

TEST_F(TwoWayTweenerSceneTest, PlacedInSceneDataWithItsSnapshotsAndConfigs) {
  const auto& objects = LoadScene("Tweener");
  ASSERT_EQ(objects.size(), 1u);
  auto* door = objects[0]->GetComponent<TwoWayTweener>();
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->ToSecondTweenConfig->Duration, 2);
  EXPECT_FALSE(door->ToSecondTweenConfig->RotationTweenEnabled);
  EXPECT_EQ(door->ToFirstTweenConfig->Duration, 1) << "the construction values";
  door->TweenToSecond();
  Frames(1, 1.0f);
  ExpectNear(door->transform()->localPosition(), {0, 3, 0});
  // The tween was given a duration of 2, so it is ended here instead of being left to run on after
  // the checks.
  Tweens::KillAll();
}

// Each test on an engine of its own, so no tween of another test is alive.
using BaseTweenSettingsTest = testsupport::EngineTest;

TEST_F(BaseTweenSettingsTest, DelayEaseOrCurveAndSpeed) {
  BaseTweenSettings settings;
  settings.duration = 2;
  settings.delay = 0.5f;
  settings.ease = engine::Ease::Linear;
  EXPECT_EQ(settings.TotalDuration(), 2.5f);
  // Without speedBased, Speed returns the plain duration, so a caller can pass Speed() when
  // creating the tween in both modes.
  EXPECT_EQ(settings.Speed(), settings.Duration());
  float v = 0;
  // The tween is created first and then handed to ApplySettings, which adds delay and easing and
  // returns the handle. The lambdas refer to the local v, so each part below kills its tween
  // before v is used again.
  engine::TweenHandle h = settings.ApplySettings(
      Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, settings.Duration()));
  EXPECT_EQ(h.Delay(), 0.5f);
  Tweens::Update(1.5f, 1.5f);
  EXPECT_FLOAT_EQ(v, 5) << "linear, a second into its two after the delay";
  Tweens::KillAll();

  // The named ease is still Linear, which would give 2.5 at a quarter of the time. The curve 3t² -
  // 2t³ gives 0.15625 at t = 0.25, times 10 is 1.5625, so the curve takes precedence.
  settings.customCurve = true;
  settings.curve = engine::KeyframeCurve::EaseInOut();
  settings.delay = 0;
  v = 0;
  settings.ApplySettings(Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1));
  Tweens::Update(0.25f, 0.25f);
  EXPECT_NEAR(v, 1.5625f, 1e-4f) << "the curve, not the named ease";
  Tweens::KillAll();

  settings.customCurve = false;
  settings.speedBased = true;
  settings.duration = 4;  // units per second
  v = 0;
  // The field duration now holds a speed, and the real length follows from the distance: from 0 to
  // 10 at 4 per second is 2.5 seconds.
  h = settings.ApplySettings(Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, settings.Speed()));
  Tweens::Update(0.01f, 0.01f);
  EXPECT_FLOAT_EQ(h.Duration(), 2.5f) << "10 units at 4 per second";
  Tweens::KillAll();
}

TEST_F(BaseTweenSettingsTest, StoredByFieldName) {
  engine::ReadContext ctx("settings.json");
  BaseTweenSettings settings;
  engine::Serde<BaseTweenSettings>::Read(
      engine::Json::parse(
          R"({"duration": 0.3, "delay": 0.1, "speedBased": false, "customCurve": true, "ease": 0,
                              "curve": {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                                                 {"time": 1, "value": 2, "inTangent": 0, "outTangent": 0}]}})"),
      settings, ctx);
  EXPECT_FLOAT_EQ(settings.TotalDuration(), 0.4f);
  EXPECT_TRUE(settings.customCurve);
  EXPECT_FLOAT_EQ(settings.curve.Evaluate(1), 2);
  // An unknown field name is an error, so a misspelled setting in the data is reported instead of
  // silently leaving the default in place.
  EXPECT_THROW(
      engine::Serde<BaseTweenSettings>::Read(engine::Json::parse(R"({"duartion": 1})"), settings, ctx),
      engine::DataError);
}

}  // namespace
}  // namespace Vantro::Keldra::Common::Snapshotting
