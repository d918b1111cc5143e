/*
 * Steps a single food by hand, without a track or frames, to pin down how movement and checkpoint
 * payouts relate. Each slide moves the food first and then tests only the next unpaid checkpoint,
 * so a jump across several is settled over later calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/log/Log.h"
#include "engine/signal/Delegate.h"
#include "game/digestion/Food.h"

namespace {

const std::vector<float> kCheckPoints{0.2f, 0.5f, 0.7f, 0.9f};

struct SlideCase {
  const char* name;
  float start;
  int nextCheckPoint;
  std::vector<float> steps;
  std::vector<float> paidAt;  // positions reported by onCheckPoint, in order
  int nextCheckPointAfter;
};

class FoodSlideTest : public ::testing::TestWithParam<SlideCase> {};

TEST_P(FoodSlideTest, PassesAtMostOneCheckPointPerStepAtItsNewPosition) {
  const SlideCase& c = GetParam();
  Food food(3, nullptr);
  food.SetPosition(c.start);
  food.nextCheckPointIndex = c.nextCheckPoint;
  std::vector<float> paid;
  food.onCheckPoint.AddListener(std::function<void(float)>([&](float at) { paid.push_back(at); }));
  // Summed in the same order as the food's own position, so rounding stays comparable.
  float expected = c.start;
  for (float step : c.steps) {
    food.Slide(kCheckPoints, step);
    expected += step;
    EXPECT_FLOAT_EQ(food.GetPosition(), expected);
  }
  // Stops the test on a wrong count, since the loop below indexes both lists.
  ASSERT_EQ(paid.size(), c.paidAt.size());
  for (size_t i = 0; i < paid.size(); ++i) EXPECT_FLOAT_EQ(paid[i], c.paidAt[i]) << "payout " << i;
  EXPECT_EQ(food.nextCheckPointIndex, c.nextCheckPointAfter);
}

// In the first case the step to 0.6 pays for 0.2 and the step to 0.7 pays for 0.5. The checkpoint
// at 0.7 is reached too but stays unpaid, leaving the index at 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FoodSlideTest,
    ::testing::Values(
        SlideCase{"CrossingTwoPaysTheFirstNowAndTheSecondNextStep", 0.0f, 0, {0.6f, 0.1f}, {0.6f, 0.7f}, 2},
        SlideCase{"AtExactlyTheCheckPointPasses", 0.1f, 0, {0.1f}, {0.2f}, 1},
        SlideCase{"JustBelowTheCheckPointDoesNot", 0.1f, 0, {0.0999f}, {}, 0},
        SlideCase{"PlacedBeyondCheckPointsPassesOnePerStepWithoutMoving",
                  0.8f,
                  0,
                  {0, 0, 0},
                  {0.8f, 0.8f, 0.8f},
                  3},
        SlideCase{"PassedTwoThenJumpsTo095", 0.65f, 2, {0.3f, 0.3f}, {0.95f, 1.25f}, 4},
        SlideCase{"AllPassedPaysNothingMore", 0.95f, 4, {0.5f}, {}, 4}),
    [](const auto& info) { return info.param.name; });

TEST(FoodTest, LogsEachCheckPointWithItsIndexAndOneBasedNumber) {
  engine::ScopedLogCapture log;
  Food food(7, nullptr);
  // Reaches 0.25, then exactly 0.5, so each call passes one checkpoint.
  food.Slide(kCheckPoints, 0.25f);
  food.Slide(kCheckPoints, 0.25f);
  EXPECT_EQ(log->Count("Food 7 passed  checkpoint 1"), 1u);
  EXPECT_EQ(log->Count("Food 7 passed  checkpoint 2"), 1u);
  EXPECT_EQ(log->Entries().size(), 2u);
}

TEST(FoodTest, WithoutCheckPointsOnlyMoves) {
  engine::ScopedLogCapture log;
  Food food(1, nullptr);
  // The position is not limited to 1 here; removing food at the end is left to the track.
  food.Slide({}, 2.0f);
  EXPECT_FLOAT_EQ(food.GetPosition(), 2.0f);
  EXPECT_EQ(food.nextCheckPointIndex, 0);
  EXPECT_TRUE(log->Entries().empty());
}

}  // namespace
