#include "app/web/AnimationFramePacer.h"

#include <gtest/gtest.h>

namespace digest::app::web {
namespace {

// Plays one second of display refreshes at `displayHz` and counts the frames played.
int FramesInASecond(double displayHz, int targetFrameRate) {
  AnimationFramePacer pacer;
  int played = 0;
  for (int i = 0; i < static_cast<int>(displayHz); ++i)
    played += pacer.Due(1000.0 * i / displayHz, targetFrameRate);
  return played;
}

TEST(AnimationFramePacerTest, DisplaysOfEveryRateAreBroughtAsCloseToTheTargetAsTheirRefreshesAllow) {
  struct Case {
    double displayHz;
    int target;
    int framesPerSecond;
  };
  const Case cases[] = {
      {60, 60, 60},  {120, 60, 60}, {90, 60, 60},
      {144, 60, 60}, {60, 30, 30},  {60, 0, 60},  // 0 and below: the platform's default
      {60, -1, 60},  {30, 60, 30},                // a slow display plays every refresh
  };
  for (const Case& c : cases)
    EXPECT_EQ(FramesInASecond(c.displayHz, c.target), c.framesPerSecond)
        << c.displayHz << " Hz at a target of " << c.target;
}

TEST(AnimationFramePacerTest, JitterStillPlaysEveryRefreshAndAStallDoesNotBurst) {
  AnimationFramePacer pacer;
  const double refreshes[] = {0, 15.9, 34.1, 49.5, 67.2};  // a 60 Hz display running a little unevenly
  for (double at : refreshes) EXPECT_TRUE(pacer.Due(at, 60)) << at;
  EXPECT_TRUE(pacer.Due(5000, 60)) << "the first refresh after a hidden tab plays";
  EXPECT_FALSE(pacer.Due(5008, 60)) << "and the schedule starts from it, without catching up";
  EXPECT_TRUE(pacer.Due(5016.7, 60));
}

}  // namespace
}  // namespace digest::app::web
