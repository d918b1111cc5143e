// What the tracks earn while the game is closed: the rate from the tracks as they stand, which part
// of an absence pays, and how an absence reads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/score/OfflineEarnings.h"
#include "game/screen/SharedConfiguration.h"
#include "tests/game/GameTestSupport.h"

namespace game_test {
namespace {

using Vantro::Game::OfflineEarnings;

// Generating makes a track that produces its own food, and Fed one that names another track as the
// one before it. Neither is counted until a frame has started it, so the tests run Frames after
// building a track and before reading its rate.
class EarningRateTest : public GameTest {
 protected:
  Track Generating(const char* name, float interval, int payout,
                   std::vector<float> checkpoints = {0.2f, 0.5f}) {
    Track t = MakeTrack(name, [&](Bowel& b) {
      b.generateFood = true;
      b.foodAddingTimeInterval = interval;
      b.checkPointArrays = checkpoints;
    });
    t.spawner->scoreIncrease = payout;
    return t;
  }
  Track Fed(const char* name, const Track& before, int checkpoints) {
    return MakeTrack(name, [&](Bowel& b) {
      b.bowelBefore = before.bowel;
      // The checkpoints share one position because the expected rates depend on how many there
      // are, not on where they sit.
      b.checkPointArrays.assign(static_cast<size_t>(checkpoints), 0.5f);
    });
  }
};

TEST_F(EarningRateTest, IsFoodRateTimesCheckpointsTimesPayoutFedTracksIncluded) {
  EXPECT_EQ(OfflineEarnings::EarningRate(), 0) << "no tracks, nothing earned";
  Track a = Generating("A", 2, 3, {0.2f, 0.5f, 0.7f, 0.9f});
  EXPECT_EQ(OfflineEarnings::EarningRate(), 0) << "a track counts once it has started";
  Frames(1, 0);
  // An interval of 2 s is 0.5 food a second, and 4 checkpoints paying 3 each make that 6 a second.
  EXPECT_DOUBLE_EQ(OfflineEarnings::EarningRate(), 0.5 * 4 * 3);

  Track b = Fed("B", a, 3);  // every food leaving A pays B's three checkpoints too
  Frames(1, 0);
  EXPECT_DOUBLE_EQ(OfflineEarnings::EarningRate(), 0.5 * 4 * 3 + 0.5 * 3 * 1);
  Track c = Fed("C", a, 5);  // A feeds only the last track naming it
  Frames(1, 0);
  // C replaces B as the track A feeds, so B's 1.5 drops out and C's 2.5 comes in: 6 + 2.5 = 8.5.
  EXPECT_DOUBLE_EQ(OfflineEarnings::EarningRate(), 0.5 * 4 * 3 + 0.5 * 5 * 1);

  c.bowel->SetEnabled(false);
  // With B's payout at 0, the expected 6 holds whether or not A's food goes back to B once C is
  // disabled.
  b.spawner->scoreIncrease = 0;
  EXPECT_DOUBLE_EQ(OfflineEarnings::EarningRate(), 0.5 * 4 * 3) << "a disabled or unpaid track earns nothing";
}

TEST_F(EarningRateTest, FollowsTheStoredUpgradesAndStaysFiniteOnOddTracks) {
  Track a = Generating("A", 1.5f, 1, {0.2f, 0.5f, 0.7f, 0.9f});
  Frames(1, 0);
  const double before = OfflineEarnings::EarningRate();
  EventBus<FoodSpawningSpeedUpgradeEvent>::Emit(nullptr, FoodSpawningSpeedUpgradeEvent());
  EventBus<EnzymeScoreIncreaserUpgradeEvent>::Emit(nullptr, EnzymeScoreIncreaserUpgradeEvent());
  // The interval is read back after the upgrade, so the check does not depend on the size of the
  // speed step. The payout is pinned: one enzyme upgrade takes it from 1 to 2.
  const double interval = a.bowel->foodAddingTimeInterval;
  EXPECT_DOUBLE_EQ(OfflineEarnings::EarningRate(), 1.0 / interval * 4 * 2);
  EXPECT_GT(OfflineEarnings::EarningRate(), before);

  // An interval below one frame brings at most one food a frame; a loop of tracks ends.
  a.bowel->foodAddingTimeInterval = 0;
  // A plain 1 / interval would divide by zero here. The cap of 60 foods a second gives 60 * 4 * 2
  // = 480.
  EXPECT_DOUBLE_EQ(OfflineEarnings::EarningRate(), 60.0 * 4 * 2);
  Track b = Fed("B", a, 1);
  Frames(1, 0);
  // A and B now name each other, so following the tracks without a stop would never end. B's
  // interval is also not a number, and one such term would spoil the whole sum. Only a finite,
  // positive result is asked for.
  a.bowel->bowelBefore = b.bowel;
  b.bowel->generateFood = true;
  b.bowel->foodAddingTimeInterval = std::numeric_limits<float>::quiet_NaN();
  const double looped = OfflineEarnings::EarningRate();
  EXPECT_TRUE(std::isfinite(looped));
  EXPECT_GT(looped, 0);
}

TEST(OfflineEarningsPaidTest, AnAbsencePaysFromTheMinimumUpToTheCapAndNeverBackwards) {
  Vantro::Game::Core::OfflineEarningsSettings settings;
  settings.capSeconds = 7200;
  settings.minimumSeconds = 60;
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double away;
    double paid;
  };
  // The minimum is inclusive: 59 pays nothing, 60 pays in full. Three hours are 10800 s and are
  // cut to 7200. A huge but finite absence still gets the cap, while infinity and NaN get 0.
  for (const Case& c :
       {Case{-3600, 0}, Case{0, 0}, Case{59, 0}, Case{60, 60}, Case{3600, 3600}, Case{7200, 7200},
        Case{3 * 3600, 7200}, Case{1e12, 7200}, Case{inf, 0}, Case{std::nan(""), 0}})
    EXPECT_EQ(OfflineEarnings::PaidSeconds(c.away, settings), c.paid) << c.away;
  // Ordered comparisons with NaN are false, so a plain clamp could let the absence through
  // uncapped.
  settings.capSeconds = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(OfflineEarnings::PaidSeconds(3600, settings), 0) << "a cap that is not a number pays nothing";
}

TEST(OfflineEarningsPaidTest, AnAbsenceReadsInHoursAndMinutes) {
  EXPECT_EQ(OfflineEarnings::AwayText(-5), "under a minute");
  EXPECT_EQ(OfflineEarnings::AwayText(59), "under a minute");
  // 2730 s is 45 minutes and 30 seconds; the spare seconds are dropped, not rounded up.
  EXPECT_EQ(OfflineEarnings::AwayText(45 * 60 + 30), "45 min");
  // An exact hour count leaves out the minutes part instead of reading "0 min".
  EXPECT_EQ(OfflineEarnings::AwayText(2 * 3600), "2 h");
  EXPECT_EQ(OfflineEarnings::AwayText(2 * 3600 + 5 * 60), "2 h 5 min");
}

}  // namespace
}  // namespace game_test
