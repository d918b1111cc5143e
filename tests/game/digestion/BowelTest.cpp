/*
 * Runs tracks through whole engine frames and checks how food is added, moved, paid for, drawn and
 * removed, and how boosts, upgrades and links between tracks change that. A test configures a
 * track before it is activated, feeds it by key, timer or event, advances frames, then reads the
 * track's fields, its material list, the log and the recorded events. Stored values have to be
 * written before the first frame, because the track loads them when it starts. Within a frame,
 * adding food and settling the speed come before movement, so the expected positions already
 * include that frame's step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "engine/core/Lifetime.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "game/upgrades/UpgradeManager.h"
#include "tests/game/GameTestSupport.h"

namespace game_test {
namespace {

using engine::KeyCode;
using engine::PlayerPrefs;

class BowelTest : public GameTest {
 protected:
  // One frame with `key` pressed in it, then a frame of no time in which it is released, so the
  // next press counts again.
  void FrameWithKey(KeyCode key, float dt) {
    // The release needs a frame of its own to be noticed. That frame lasts no time, so food stays
    // where it is and the timers do not advance, but the track is still updated.
    engine::Input::InjectKeyDown(key);
    Frames(1, dt);
    engine::Input::InjectKeyUp(key);
    Frames(1, 0);
  }
  // How far the first food moves in the next frame.
  float NextStep(Track& t, float dt) {
    // Needs a food at index 0 both before and after the frame. If the first food left meanwhile,
    // the result would compare two different foods or `at` would throw, so callers use speeds far
    // too low to reach the end.
    const float before = t.bowel->foods.at(0)->currentPosition;
    Frames(1, dt);
    return t.bowel->foods.at(0)->currentPosition - before;
  }
};

// One start of a track configured with speed 0.25 and interval 2. The two stored numbers are
// written together, and ignored when `storeValues` is false.
struct StoredSpeedCase {
  const char* name;
  bool storeValues;
  float storedSpeed;
  float storedInterval;
  float normal;    // expected after start
  float interval;  // expected after start
  bool reportsError;
};

class BowelStoredSpeedTest : public BowelTest, public ::testing::WithParamInterface<StoredSpeedCase> {};

TEST_P(BowelStoredSpeedTest, StartLoadsTheStoredSpeedAndIntervalOrKeepsTheConfiguredOnes) {
  const StoredSpeedCase& c = GetParam();
  if (c.storeValues) {
    // Written before the track exists, so they are in place when it starts in the frame below.
    PlayerPrefs::SetFloat("DigestingSpeedUpgrade", c.storedSpeed);
    PlayerPrefs::SetFloat("FoodSpawningSpeedUpgrade", c.storedInterval);
  }
  Track t = MakeTrack("Track", [](Bowel& b) {
    b.bowelFoodSpeed = 0.25f;
    b.foodAddingTimeInterval = 2;
  });
  Frames(1, 0);
  EXPECT_FLOAT_EQ(t.bowel->normalBowelFoodSpeed, c.normal);
  // The fast speed is derived from whichever normal speed won, so a rejected stored value must not
  // leak into it: NaN stored still gives 0.25 and 0.5.
  EXPECT_FLOAT_EQ(t.bowel->fastBowelFoodSpeed, c.normal * 2);
  EXPECT_FLOAT_EQ(t.bowel->bowelFoodSpeed, c.normal);
  EXPECT_FLOAT_EQ(t.bowel->foodAddingTimeInterval, c.interval);
  EXPECT_EQ(log->Contains(engine::LogSeverity::Error, "not a usable number"), c.reportsError);
}

INSTANTIATE_TEST_SUITE_P(Cases, BowelStoredSpeedTest,
                         ::testing::Values(StoredSpeedCase{"NothingStored", false, 0, 0, 0.25f, 2, false},
                                           StoredSpeedCase{"Stored", true, 0.5f, 3, 0.5f, 3, false},
                                           StoredSpeedCase{
                                               "StoredNaN", true, std::numeric_limits<float>::quiet_NaN(),
                                               std::numeric_limits<float>::infinity(), 0.25f, 2, true},
                                           // A damaged or edited save: food that stands or runs backwards,
                                           // food added every frame.
                                           StoredSpeedCase{"StoredNegative", true, -0.5f, -3, 0.25f, 2, true},
                                           StoredSpeedCase{"StoredZero", true, 0, 0, 0.25f, 2, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(BowelTest, TimerGeneratesOneFoodOnlyOnceTheIntervalIsExceededAndItMovesInThatFrame) {
  EventRecorder<FoodEatenEvent> eaten;
  Track t = MakeTrack("Track", [](Bowel& b) {
    b.generateFood = true;
    b.foodAddingTimeInterval = 2;
    b.bowelFoodSpeed = 0.25f;
    b.startPercent = 0.0625f;
    b.checkPointArrays = {};
  });
  // Each frame adds 0.5 to the counter. The comparison is strict, so four frames reach exactly 2.0
  // and add nothing.
  Frames(4, 0.5f);  // 2.0 accumulated: not above the interval
  EXPECT_TRUE(t.bowel->foods.empty());
  Frames(1, 0.5f);  // 2.5
  ASSERT_EQ(t.bowel->foods.size(), 1u);
  EXPECT_FLOAT_EQ(t.bowel->foods[0]->currentPosition, 0.0625f + 0.125f);
  // Entry 0 is the resting material, so the first food is drawn through entry 1.
  EXPECT_FLOAT_EQ(t.Slider(1), 0.1875f) << "drawn first at the start plus one step";
  EXPECT_EQ(log->Count("Adding new material"), 1u);
  ASSERT_EQ(eaten.Count(), 1u);
  EXPECT_EQ(eaten.senders[0], t.bowel);
  EXPECT_FLOAT_EQ(t.bowel->foodAddingTimeCounter, 0) << "the excess is dropped";
  // Counting restarts from 0, so the second food again takes five frames. Had the 0.5 excess been
  // carried over, the fourth frame would reach 2.5 and add it one frame early.
  Frames(4, 0.5f);
  EXPECT_EQ(t.bowel->foods.size(), 1u);
  Frames(1, 0.5f);
  EXPECT_EQ(t.bowel->foods.size(), 2u);
}

// A counter reset to 0 is still above -1 in the next frame, so each frame adds one food. A
// configured interval is used as it stands, unlike a stored one, which is refused when it is not
// positive. Zero speed keeps the foods on the track to be counted.
TEST_F(BowelTest, AnIntervalAtOrBelowZeroGeneratesOneFoodEveryFrame) {
  Track t = MakeTrack("Track", [](Bowel& b) {
    b.generateFood = true;
    b.foodAddingTimeInterval = -1;
    b.bowelFoodSpeed = 0;
  });
  Frames(3, 0.5f);
  EXPECT_EQ(t.bowel->foods.size(), 3u);
}

TEST_F(BowelTest, KeyAAddsAFoodThatMovesInTheSameFrameAndKeySSpeedsUpWithoutStoring) {
  Track t = MakeTrack("Track", [](Bowel& b) {
    b.bowelFoodSpeed = 0.25f;
    b.startPercent = 0.125f;
    b.checkPointArrays = {};
  });
  FrameWithKey(KeyCode::A, 0.5f);
  // The food is placed at 0.125 and takes its first step of 0.25 * 0.5 = 0.125 in the frame of the
  // key press.
  ASSERT_EQ(t.bowel->foods.size(), 1u);
  EXPECT_FLOAT_EQ(t.bowel->foods[0]->currentPosition, 0.25f);
  Frames(1, 0.5f);
  EXPECT_EQ(t.bowel->foods.size(), 1u) << "no press, no food";

  // S adds 0.005 to the normal speed and renews the fast and current speeds before the food moves,
  // so this step is 0.255 * 0.5 = 0.1275. Upgrades heard over the event bus take the same 0.005
  // step but are also stored, which the last check here rules out for the key.
  FrameWithKey(KeyCode::S, 0.5f);
  EXPECT_FLOAT_EQ(t.bowel->normalBowelFoodSpeed, 0.255f);
  EXPECT_FLOAT_EQ(t.bowel->fastBowelFoodSpeed, 0.51f);
  EXPECT_FLOAT_EQ(t.bowel->bowelFoodSpeed, 0.255f);
  EXPECT_FLOAT_EQ(t.bowel->foods[0]->currentPosition, 0.25f + 0.125f + 0.1275f)
      << "the new speed moves this frame";
  EXPECT_FALSE(PlayerPrefs::HasKey("DigestingSpeedUpgrade"));
}

TEST_F(BowelTest, TimerAndKeyInOneFrameAddTwoFoodsThatBothMove) {
  Track t = MakeTrack("Track", [](Bowel& b) {
    b.generateFood = true;
    b.foodAddingTimeInterval = 0.25f;
    b.bowelFoodSpeed = 0.25f;
    b.checkPointArrays = {};
  });
  // The 0.5 second frame takes the timer past 0.25 while A is down. The release frame adds no time
  // to the reset counter, so a third food cannot appear.
  FrameWithKey(KeyCode::A, 0.5f);
  ASSERT_EQ(t.bowel->foods.size(), 2u);
  EXPECT_FLOAT_EQ(t.bowel->foods[0]->currentPosition, 0.125f);
  EXPECT_FLOAT_EQ(t.bowel->foods[1]->currentPosition, 0.125f);
  EXPECT_EQ(t.bowel->foods[0]->foodIndex, 1);
  EXPECT_EQ(t.bowel->foods[1]->foodIndex, 2);
  EXPECT_EQ(t.MaterialCount(), 3u);
}

TEST_F(BowelTest, TapBoostDoublesTheSpeedUntilItsCounterReachesTheTimer) {
  Track t = MakeTrack("Track", [](Bowel& b) {
    b.bowelFoodSpeed = 0.01f;
    b.digestionSpeedTimer = 1.5f;
    b.checkPointArrays = {};
  });
  FrameWithKey(KeyCode::A, 0.5f);
  // The normal step is 0.01 * 0.5 = 0.005 and the boosted one 0.01. The counter is advanced and
  // compared before the food moves, so the frame in which it reaches 1.5 already has the normal
  // step.
  EventBus<DigestionSpeedUpEvent>::Emit(nullptr, DigestionSpeedUpEvent{});
  EXPECT_NEAR(NextStep(t, 0.5f), 0.01f, 1e-6f);  // counter 0.5
  EXPECT_NEAR(NextStep(t, 0.5f), 0.01f, 1e-6f);  // counter 1.0
  EXPECT_NEAR(NextStep(t, 0.5f), 0.005f, 1e-6f) << "ends in the frame the counter reaches 1.5";
  EXPECT_FALSE(t.bowel->isDigestionSpeedUp);
  EXPECT_FLOAT_EQ(t.bowel->digestionSpeedTimerCounter, 1.5f) << "kept until the next tap";

  EventBus<DigestionSpeedUpEvent>::Emit(nullptr, DigestionSpeedUpEvent{});
  Frames(2, 0.5f);
  // This tap comes with the counter at 1.0, half a second before the end. It sets the counter to 0
  // at once, without waiting for a frame, so the boost again gives two fast steps and ends on the
  // third.
  EventBus<DigestionSpeedUpEvent>::Emit(nullptr, DigestionSpeedUpEvent{});  // restarts from 0
  EXPECT_FLOAT_EQ(t.bowel->digestionSpeedTimerCounter, 0);
  EXPECT_NEAR(NextStep(t, 0.5f), 0.01f, 1e-6f);
  EXPECT_NEAR(NextStep(t, 0.5f), 0.01f, 1e-6f);
  EXPECT_NEAR(NextStep(t, 0.5f), 0.005f, 1e-6f);
}

TEST_F(BowelTest, AutoFastBoostEndsOnlyWhenItsCounterExceedsTwentyAndIsNotLengthened) {
  Track t = MakeTrack("Track", [](Bowel& b) {
    b.bowelFoodSpeed = 0.001f;
    b.checkPointArrays = {};
  });
  FrameWithKey(KeyCode::A, 0.5f);
  EventBus<AutoFastDigestionEvent>::Emit(nullptr, AutoFastDigestionEvent{});
  Frames(20, 0.5f);
  // The counter stands at 20 * 0.5 = 10. Unlike a tap, a repeated event leaves it there, so the
  // boost keeps its first end.
  EventBus<AutoFastDigestionEvent>::Emit(nullptr, AutoFastDigestionEvent{});  // changes nothing
  EXPECT_FLOAT_EQ(t.bowel->autoFastDigestionCounter, 10);
  // These frames bring the counter to 19.5, so the next step lands exactly on 20. The limit is
  // exclusive here, whereas a tap boost ends on reaching its timer.
  Frames(19, 0.5f);
  EXPECT_NEAR(NextStep(t, 0.5f), 0.001f, 1e-6f) << "counter exactly 20: still fast";
  EXPECT_TRUE(t.bowel->autoFastDigestionAccepted);
  EXPECT_NEAR(NextStep(t, 0.5f), 0.0005f, 1e-6f) << "20.5: over";
  EXPECT_FALSE(t.bowel->autoFastDigestionAccepted);
  // Cleared when the boost ends, while the tap counter keeps its last value until the next tap.
  EXPECT_FLOAT_EQ(t.bowel->autoFastDigestionCounter, 0);
}

TEST_F(BowelTest, WhenOneBoostEndsDuringTheOtherTheFastSpeedReturnsAtTheOthersStep) {
  Track t = MakeTrack("Track", [](Bowel& b) {
    b.bowelFoodSpeed = 0.001f;
    b.digestionSpeedTimer = 100;
    b.checkPointArrays = {};
  });
  FrameWithKey(KeyCode::A, 1);
  // The auto-fast boost ends while a tap boost runs: the tap step of the same frame restores it.
  EventBus<AutoFastDigestionEvent>::Emit(nullptr, AutoFastDigestionEvent{});
  EventBus<DigestionSpeedUpEvent>::Emit(nullptr, DigestionSpeedUpEvent{});
  // Twenty seconds leave the auto-fast boost at its limit but still on. The next frame takes it to
  // 21 and sets the normal speed, then the tap step, which runs later in the frame, sets the fast
  // speed again before the food moves.
  Frames(20, 1);
  EXPECT_NEAR(NextStep(t, 1), 0.002f, 1e-6f);
  EXPECT_FALSE(t.bowel->autoFastDigestionAccepted);
  EXPECT_TRUE(t.bowel->isDigestionSpeedUp);

  // The tap boost ends while the auto-fast boost runs: one frame at the normal speed.
  t.bowel->digestionSpeedTimer = 2;
  // The tap counter restarts at 0 against a timer of 2. In the second frame the tap step ends its
  // boost after the auto-fast step has run, so the normal speed stands for that frame. The
  // auto-fast step restores the fast speed in the third.
  EventBus<DigestionSpeedUpEvent>::Emit(nullptr, DigestionSpeedUpEvent{});
  EventBus<AutoFastDigestionEvent>::Emit(nullptr, AutoFastDigestionEvent{});
  EXPECT_NEAR(NextStep(t, 1), 0.002f, 1e-6f);
  EXPECT_NEAR(NextStep(t, 1), 0.001f, 1e-6f);
  EXPECT_NEAR(NextStep(t, 1), 0.002f, 1e-6f);
}

TEST_F(BowelTest, AFoodPaysOneCheckPointPerFrameAtItsPositionThenLeavesAtTheEnd) {
  EventRecorder<ScoreIncreasedEvent> paid;
  Track t = MakeTrack("Track", [](Bowel& b) { b.bowelFoodSpeed = 0.75f; });
  // The key is handled here rather than through FrameWithKey, whose extra frame would let the
  // food, resting at 0.6, pay the checkpoint at 0.5 there. A checkpoint already crossed is paid
  // even by a step of zero.
  engine::Input::InjectKeyDown(KeyCode::A);
  Frames(1, 0.8f);  // 0.6: crossed 0.2 and 0.5
  engine::Input::InjectKeyUp(KeyCode::A);
  EXPECT_EQ(paid.Count(), 1u);
  EXPECT_EQ(t.bowel->foods.at(0)->nextCheckPointIndex, 1);
  EXPECT_TRUE(log->Contains("Food 1 passed  checkpoint 1"));
  EXPECT_TRUE(log->Contains("I have to spawn 10 to (6.00, 0.00, 0.00)"));
  Frames(1, 0.8f);  // 1.2: crossed 0.7, 0.9 and the end; pays 0.5 here and leaves
  EXPECT_EQ(paid.Count(), 2u);
  EXPECT_TRUE(log->Contains("Food 1 passed  checkpoint 2"));
  EXPECT_TRUE(log->Contains("I have to spawn 10 to (10.00, 0.00, 0.00)"))
      << "paid at its position, clamped on the line";
  EXPECT_TRUE(t.bowel->foods.empty());
  // The food left with checkpoints 0.7 and 0.9 unpaid, and later frames must not make up for them.
  Frames(3, 0.8f);
  EXPECT_EQ(paid.Count(), 2u);
}

TEST_F(BowelTest, FourCheckPointsPayFourTimesOnTheTrack) {
  EventRecorder<ScoreIncreasedEvent> paid;
  Track t = MakeTrack("Track", [](Bowel& b) { b.bowelFoodSpeed = 0.125f; });
  // Steps of 0.125 cross the checkpoints one at a time, at 0.25, 0.5, 0.75 and 1.0. The last is
  // paid in the frame the food leaves, so paying has to come before removal.
  FrameWithKey(KeyCode::A, 1);
  Frames(10, 1);
  EXPECT_TRUE(t.bowel->foods.empty());
  EXPECT_EQ(paid.Count(), 4u);
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(log->Contains(fmt::format("Food 1 passed  checkpoint {}", n)));
}

struct LeaveCase {
  const char* name;
  float start;
  bool leaves;
};
class BowelLeaveTest : public BowelTest, public ::testing::WithParamInterface<LeaveCase> {};

// One step of 0.5 takes the food to exactly 1.0, which counts as the end, or to 0.9999, which does
// not. Its material entry must go in the same frame as the food.
TEST_P(BowelLeaveTest, AFoodLeavesInTheFrameItReachesOne) {
  Track t = MakeTrack("Track", [&](Bowel& b) {
    b.startPercent = GetParam().start;
    b.bowelFoodSpeed = 0.5f;
    b.checkPointArrays = {};
  });
  FrameWithKey(KeyCode::A, 1);
  EXPECT_EQ(t.bowel->foods.empty(), GetParam().leaves);
  EXPECT_EQ(t.MaterialCount(), GetParam().leaves ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BowelLeaveTest,
                         ::testing::Values(LeaveCase{"ExactlyOne", 0.5f, true},
                                           LeaveCase{"Just below", 0.4999f, false}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, and "Just
                           // below" has a space, so the name is chosen from `leaves`. A further
                           // case would need a way to get a distinct name.
                           return std::string(info.param.leaves ? "ExactlyOne" : "JustBelow");
                         });

TEST_F(BowelTest, MaterialListHoldsTheRestingEntryAndOneOwnBulbPerFoodInOrder) {
  EventRecorder<SmallBowelFinishedEvent> finished;
  Track t = MakeTrack("Track", [](Bowel& b) {
    b.bowelFoodSpeed = 0.25f;
    b.checkPointArrays = {};
  });
  const std::shared_ptr<engine::Material> resting = t.renderer->materials().at(0);
  // Each press also moves the foods added before it, so the three end at 0.75, 0.5 and 0.25,
  // oldest first. The food at index i is drawn through entry i + 1.
  for (int i = 0; i < 3; ++i) FrameWithKey(KeyCode::A, 1);
  ASSERT_EQ(t.bowel->foods.size(), 3u);
  ASSERT_EQ(t.MaterialCount(), 4u);
  // A copy, so it still holds the old entries after the list changes, while `after` below refers
  // to the live list.
  const engine::MaterialList before = t.renderer->materials();
  EXPECT_EQ(before[0], resting);
  std::set<engine::Material*> distinct;
  for (const auto& m : before) distinct.insert(m.get());
  EXPECT_EQ(distinct.size(), 4u) << "every bulb is an instance of its own";
  EXPECT_NE(before[1].get(), BulbMaterial()) << "never the template itself";
  EXPECT_FLOAT_EQ(t.Slider(1), 0.75f);
  EXPECT_FLOAT_EQ(t.Slider(2), 0.5f);
  EXPECT_FLOAT_EQ(t.Slider(3), 0.25f);
  EXPECT_FALSE(resting->HasFloat(engine::Material::PropertyToID("_Slider")));

  Frames(1, 1);  // the oldest reaches 1 and leaves
  ASSERT_EQ(t.bowel->foods.size(), 2u);
  ASSERT_EQ(t.MaterialCount(), 3u);
  const engine::MaterialList& after = t.renderer->materials();
  // The front entry is dropped, not the leaving food's own bulb: resting, b1, b2, b3 becomes b1,
  // b2, b3. Every entry moves down by one, which keeps the remaining foods matched to entry i + 1.
  EXPECT_EQ(after[0], before[1]) << "the oldest bulb becomes the resting entry";
  EXPECT_FLOAT_EQ(t.Slider(0), 1.0f) << "left at its last drawn position";
  EXPECT_EQ(after[1], before[2]);
  EXPECT_EQ(after[2], before[3]);
  EXPECT_FLOAT_EQ(t.Slider(1), 0.75f) << "the former second food";
  EXPECT_FLOAT_EQ(t.Slider(2), 0.5f);
  EXPECT_EQ(finished.Count(), 1u);
  EXPECT_EQ(finished.senders[0], t.bowel);
  EXPECT_FALSE(t.bowel->oneMaterialStay);

  Frames(2, 1);
  EXPECT_TRUE(t.bowel->foods.empty());
  EXPECT_EQ(t.MaterialCount(), 1u);
  EXPECT_EQ(finished.Count(), 3u) << "once per food that leaves";
}

TEST_F(BowelTest, SeveralFoodsLeavingInOneFrameEachDropOneEntry) {
  EventRecorder<SmallBowelFinishedEvent> finished;
  Track t = MakeTrack("Track", [](Bowel& b) {
    b.generateFood = true;
    b.foodAddingTimeInterval = -1;  // a food every frame
    b.bowelFoodSpeed = 0;
    b.checkPointArrays = {};
  });
  Frames(3, 1);
  ASSERT_EQ(t.bowel->foods.size(), 3u);
  // Switched off so that the next frame only removes food and does not add a fourth.
  t.bowel->generateFood = false;
  t.bowel->bowelFoodSpeed = 2;  // every food passes the end in the next frame
  t.bowel->normalBowelFoodSpeed = 2;
  // All three foods leave within one update, so removing one must not skip its neighbour. Four
  // entries shrink to one, and the finished event is sent per food, not per frame.
  Frames(1, 1);
  EXPECT_TRUE(t.bowel->foods.empty());
  EXPECT_EQ(t.MaterialCount(), 1u);
  EXPECT_EQ(finished.Count(), 3u);
}

TEST_F(BowelTest, ReverseMirrorsOnlyTheDrawing) {
  Track t = MakeTrack("Track", [](Bowel& b) {
    b.reverse = true;
    b.startPercent = 0.3f;
    b.bowelFoodSpeed = 0;
    b.checkPointArrays = {0.3f};
  });
  // The food stands at 0.3, exactly on the only checkpoint, and is paid although its step is zero.
  // It is drawn at 1 - 0.3 = 0.7, while the payout lands at 0.3 of the ten-unit line, x = 3.
  FrameWithKey(KeyCode::A, 1);
  EXPECT_FLOAT_EQ(t.Slider(1), 0.7f);
  EXPECT_FLOAT_EQ(t.bowel->foods.at(0)->currentPosition, 0.3f);
  EXPECT_TRUE(log->Contains("I have to spawn 10 to (3.00, 0.00, 0.00)"))
      << "the payout uses the position itself";
}

TEST_F(BowelTest, AFollowingTrackGetsOneFoodAtItsOwnStartForEveryFoodThatLeaves) {
  Track first = MakeTrack("First", [](Bowel& b) {
    b.startPercent = 0.5f;
    b.bowelFoodSpeed = 0.5f;
    b.checkPointArrays = {};
  });
  Track second = MakeTrack("Second", [&](Bowel& b) {
    b.bowelBefore = first.bowel;
    b.startPercent = 0.25f;
    b.bowelFoodSpeed = 0;
    b.generateFood = false;
  });
  // The follower hooks itself to its feeder while it is being activated, so the link exists before
  // any frame has run.
  EXPECT_TRUE(first.bowel->onFoodOutput);
  FrameWithKey(KeyCode::A, 1);  // both tracks hear the key
  // First: its food reaches 1 and leaves, feeding Second at 0.25 in the same frame.
  EXPECT_TRUE(first.bowel->foods.empty());
  // One food comes from Second's own key press and one from First. With zero speed both stay at
  // 0.25, not at First's start of 0.5.
  ASSERT_EQ(second.bowel->foods.size(), 2u);
  EXPECT_FLOAT_EQ(second.bowel->foods[1]->currentPosition, 0.25f);
  EXPECT_EQ(second.MaterialCount(), 3u);

  // A later track naming the same feeder takes its output over.
  Track third = MakeTrack("Third", [&](Bowel& b) {
    b.bowelBefore = first.bowel;
    b.bowelFoodSpeed = 0;
  });
  // A feeder has a single output, which Third replaced when it was activated. Second therefore
  // gains one food, from its key press, and Third gains two.
  FrameWithKey(KeyCode::A, 1);
  EXPECT_EQ(second.bowel->foods.size(), 3u) << "its own key press only";
  EXPECT_EQ(third.bowel->foods.size(), 2u) << "its key press and the food from First";

  // A destroyed follower is forgotten by its feeder.
  engine::DestroyImmediate(third.object);
  // Without this reset the feeder would call into a destroyed track the next time a food leaves.
  // With no follower the food simply leaves.
  EXPECT_FALSE(first.bowel->onFoodOutput);
  FrameWithKey(KeyCode::A, 1);
  EXPECT_TRUE(first.bowel->foods.empty());
  EXPECT_EQ(second.bowel->foods.size(), 4u);
}

TEST_F(BowelTest, EveryTrackAppliesAndStoresEveryUpgradeAndTheNextRunLoadsThem) {
  auto configure = [](Bowel& b) {
    b.bowelFoodSpeed = 0.25f;
    b.foodAddingTimeInterval = 5;
    b.foodAddingTimeIntervalChange = 0.5f;
  };
  Track a = MakeTrack("A", configure);
  Track b = MakeTrack("B", configure);
  UpgradeManager* upgrades = engine::GameObject::Create("Upgrades")->AddComponent<UpgradeManager>();
  Frames(1, 0);
  upgrades->FoodEating();
  upgrades->DigestingSpeed();
  upgrades->DigestingSpeed();
  // Both tracks hear each event and write the same keys, yet an upgrade must count once: 5 - 0.5 =
  // 4.5 and 0.25 + 2 * 0.005 = 0.26. If one track built on what the other had just stored, the
  // interval would fall to 4.0.
  for (Track* t : {&a, &b}) {
    EXPECT_FLOAT_EQ(t->bowel->foodAddingTimeInterval, 4.5f);
    EXPECT_FLOAT_EQ(t->bowel->normalBowelFoodSpeed, 0.26f);
    EXPECT_FLOAT_EQ(t->bowel->fastBowelFoodSpeed, 0.52f);
    EXPECT_FLOAT_EQ(t->bowel->bowelFoodSpeed, 0.26f);
  }
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FoodSpawningSpeedUpgrade"), 4.5f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("DigestingSpeedUpgrade"), 0.26f);

  Restart();
  // Configured with 5 and 0.25 again, so 4.5 and 0.26 can only come from the store. Pointers from
  // the first run are not used past the restart.
  Track again = MakeTrack("A", configure);
  Frames(1, 0);
  EXPECT_FLOAT_EQ(again.bowel->foodAddingTimeInterval, 4.5f);
  EXPECT_FLOAT_EQ(again.bowel->normalBowelFoodSpeed, 0.26f);
  EXPECT_FLOAT_EQ(again.bowel->fastBowelFoodSpeed, 0.52f);
}

TEST_F(BowelTest, ListensInItsOrderWhileEnabledOnly) {
  // Has to precede MakeTrack, because the track adds its listeners while it is being activated.
  ConfigureBus(R"({"LogEmit": false, "LogAddListener": true})");
  Track t = MakeTrack("Track");
  std::vector<std::string> added;
  for (const auto& entry : log->Entries())
    if (entry.text.find(": Adding listener") != std::string::npos &&
        entry.text.find("Enzyme") == std::string::npos)
      added.push_back(entry.text);
  EXPECT_EQ(added, (std::vector<std::string>{"EventBus<FoodSpawningSpeedUpgradeEvent>: Adding listener",
                                             "EventBus<DigestionSpeedUpEvent>: Adding listener",
                                             "EventBus<DigestingSpeedUpgradeEvent>: Adding listener",
                                             "EventBus<AutoFastDigestionEvent>: Adding listener"}));
  Frames(1, 0);

  t.bowel->SetEnabled(false);
  // Whole lists can be expected empty because this is the only track and the test has no recorder
  // for these events.
  EXPECT_TRUE(EventBus<FoodSpawningSpeedUpgradeEvent>::Listeners.empty());
  EXPECT_TRUE(EventBus<DigestionSpeedUpEvent>::Listeners.empty());
  EXPECT_TRUE(EventBus<DigestingSpeedUpgradeEvent>::Listeners.empty());
  EXPECT_TRUE(EventBus<AutoFastDigestionEvent>::Listeners.empty());
  EventBus<DigestionSpeedUpEvent>::Emit(nullptr, DigestionSpeedUpEvent{});
  EXPECT_FALSE(t.bowel->isDigestionSpeedUp);

  // Listening resumes at once, so the event below is heard without a frame in between.
  t.bowel->SetEnabled(true);
  EventBus<DigestionSpeedUpEvent>::Emit(nullptr, DigestionSpeedUpEvent{});
  EXPECT_TRUE(t.bowel->isDigestionSpeedUp);
}

TEST_F(BowelTest, AMissingBulbTemplateOrSpawnerIsReportedAndTheTrackKeepsWorking) {
  Track t = MakeTrack("Bare", [](Bowel& b) {
    b.digestionBulbMaterialToAdd = nullptr;
    b.bowelFoodSpeed = 0.5f;
  });
  // The track is already awake but has not started, so it must cope with losing its spawner before
  // its first frame.
  engine::DestroyImmediate(t.spawner);
  FrameWithKey(KeyCode::A, 1);
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "digestionBulbMaterialToAdd is not set"));
  // An entry is added even without a template, so foods and entries keep matching and removal
  // still drops one entry per food. The step to 0.5 also crosses the checkpoint at 0.2, with no
  // spawner there to show the payout.
  EXPECT_EQ(t.MaterialCount(), 2u);
  EXPECT_FLOAT_EQ(t.Slider(1), 0.5f);
  Frames(1, 1);
  EXPECT_TRUE(t.bowel->foods.empty());
  EXPECT_EQ(t.MaterialCount(), 1u);
}

}  // namespace
}  // namespace game_test
