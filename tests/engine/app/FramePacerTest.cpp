/*
 * Checks the frame pacing arithmetic, which turns a target rate and the time a frame took into the
 * time left to sleep. No clock is involved, so the cases are exact apart from rounding.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/app/FramePacer.h"

namespace {

using engine::FramePacer;

// One row of the table: the requested rate, the seconds the frame's work took, and the sleep that
// should follow. At 60 frames per second a frame of 10 ms leaves 16.67 - 10 = 6.67 ms.
struct PacingCase {
  int target;
  double frameSeconds;
  double expectedSleep;
};

class FramePacerCases : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacerCases, SleepsWhatIsLeftOfTheBudget) {
  const PacingCase& c = GetParam();
  EXPECT_NEAR(FramePacer::SleepSeconds(c.target, c.frameSeconds), c.expectedSleep, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FramePacerCases,
    ::testing::Values(PacingCase{60, 0.0, 1.0 / 60}, PacingCase{60, 0.010, 1.0 / 60 - 0.010},
                      PacingCase{30, 0.010, 1.0 / 30 - 0.010},
                      // A slow frame is not made up for by a negative sleep.
                      PacingCase{60, 0.050, 0.0}, PacingCase{60, 1.0 / 60, 0.0},
                      // The platform default (vsync) paces at 60.
                      PacingCase{-1, 0.004, 1.0 / 60 - 0.004}, PacingCase{0, 0.004, 1.0 / 60 - 0.004},
                      PacingCase{-30, 0.0, 1.0 / 60},
                      // Broken measurements count as an instant frame.
                      PacingCase{120, -0.5, 1.0 / 120},
                      PacingCase{120, std::numeric_limits<double>::quiet_NaN(), 1.0 / 120}));

// Zero and negative targets both become 60, and the budget is the reciprocal of the effective
// rate, not of the requested one.
TEST(FramePacer, EffectiveRateAndBudget) {
  EXPECT_EQ(FramePacer::EffectiveFrameRate(-1), 60);
  EXPECT_EQ(FramePacer::EffectiveFrameRate(0), 60);
  EXPECT_EQ(FramePacer::EffectiveFrameRate(144), 144);
  EXPECT_DOUBLE_EQ(FramePacer::FrameBudget(144), 1.0 / 144);
  EXPECT_DOUBLE_EQ(FramePacer::FrameBudget(-1), 1.0 / 60);
}

}  // namespace
