/*
 * Checks what a checkpoint pays, which pop-up shows it and where, and how upgrades raise the
 * payout, store it and bring it back in the next run. SpawnNumberOn sends the payout out as an
 * event, adds it to the score and puts a pop-up into a shared pool, which PopUps copies out. A
 * spawner takes the stored payout in its first frame, so a test has to write the preference before
 * it calls Frames.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/render/FloatingNumberLayer.h"
#include "engine/render/FloatingNumbers.h"
#include "engine/store/PlayerPrefs.h"
#include "tests/game/GameTestSupport.h"

namespace game_test {
namespace {

using engine::PlayerPrefs;

class PayoutTest : public GameTest {
 protected:
  // Live pop-ups, oldest first: where each is and what it shows.
  static std::vector<engine::FloatingNumberPopUp> PopUps() {
    std::vector<engine::FloatingNumberPopUp> out;
    engine::FloatingNumbers::Layer().pool().ForEachLive(
        [&](const engine::FloatingNumberPopUp& p) { out.push_back(p); });
    return out;
  }
};

TEST_F(PayoutTest, EachCheckPointPaysAndShowsOneAtTheFoodsPlaceWhenNothingIsStored) {
  ScoreManager* scores = MakeScoreManager();
  Track t = MakeTrack("Track");
  // A frame of zero length starts the components without letting time pass.
  Frames(1, 0);
  // 0.5 is the place along the spline. The 10 reaches the log line, while the amount paid is the
  // spawner's own scoreIncrease.
  t.spawner->SpawnNumberOn(0.5f, 10);
  EXPECT_EQ(scores->ScoreCount(), 1) << "the payout, not the number passed in";
  EXPECT_TRUE(log->Contains("I have to spawn 10 to (5.00, 0.00, 0.00)"));
  auto popUps = PopUps();
  ASSERT_EQ(popUps.size(), 1u);
  EXPECT_EQ(popUps[0].value, 1);
  EXPECT_EQ(popUps[0].Text(), "1");
  EXPECT_FLOAT_EQ(popUps[0].origin.x, 5.0f) << "the middle of the spline";
  EXPECT_FLOAT_EQ(popUps[0].origin.y, 0.0f);
}

TEST_F(PayoutTest, EnzymeUpgradesRaiseThePayoutOfEverySpawnerAndTheNextRunReadsIt) {
  EventRecorder<ScoreIncreasedEvent> paid;
  Track a = MakeTrack("A");
  Track b = MakeTrack("B");
  UpgradeManager* upgrades = engine::GameObject::Create("Upgrades")->AddComponent<UpgradeManager>();
  Frames(1, 0);
  upgrades->EnzymeScoreIncreaser();
  upgrades->EnzymeScoreIncreaser();
  // The payout starts at 1 and each upgrade adds 1, so two give 3. The stored value is 3 as well,
  // not 5: two spawners hearing the same upgrade do not count it twice.
  EXPECT_EQ(a.spawner->scoreIncrease, 3);
  EXPECT_EQ(b.spawner->scoreIncrease, 3);
  EXPECT_EQ(PlayerPrefs::GetInt("ScoreIncreaserUpgrade"), 3);
  a.spawner->SpawnNumberOn(0.2f, 10);
  ASSERT_EQ(paid.Count(), 1u);
  EXPECT_EQ(paid.events[0].scoreIncrease, 3);
  EXPECT_EQ(paid.senders[0], a.spawner);
  EXPECT_EQ(PopUps().back().value, 3);

  // The track made after the restart has seen no upgrade, so its 3 can only come from the
  // preference.
  Restart();
  Track again = MakeTrack("A");
  Frames(1, 0);
  EXPECT_EQ(again.spawner->scoreIncrease, 3);
}

TEST_F(PayoutTest, APayoutAtTheTopOfTheRangeStaysThere) {
  PlayerPrefs::SetInt("ScoreIncreaserUpgrade", INT_MAX);
  Track t = MakeTrack("A");
  Frames(1, 0);
  // Adding 1 to INT_MAX would overflow, so the payout has to stay at the limit.
  EventBus<EnzymeScoreIncreaserUpgradeEvent>::Emit(nullptr, EnzymeScoreIncreaserUpgradeEvent{});
  EXPECT_EQ(t.spawner->scoreIncrease, INT_MAX);
}

// A payout below 1 in a damaged or edited save would drain money at every checkpoint.
TEST_F(PayoutTest, AStoredPayoutBelowOneIsRefusedForTheConfiguredOne) {
  int n = 0;
  for (int stored : {0, -5, INT_MIN}) {
    SCOPED_TRACE(stored);
    const std::string name = "Track" + std::to_string(n++);
    PlayerPrefs::SetInt("ScoreIncreaserUpgrade", stored);
    Track t = MakeTrack(name);
    // Read before the first frame, while the spawner still holds its configured payout.
    const int configured = t.spawner->scoreIncrease;
    log->Clear();
    Frames(1, 0);
    EXPECT_EQ(t.spawner->scoreIncrease, configured);
    EXPECT_GE(configured, 1);
    EXPECT_TRUE(log->Contains(
        engine::LogSeverity::Warning,
        fmt::format("SplineNumberSpawner '{}': the stored value of \"ScoreIncreaserUpgrade\" is {}", name,
                    stored)));
    // Tracks of earlier rounds stay in the scene, so each is switched off before the next value is
    // stored.
    t.object->SetActive(false);
  }
}

TEST_F(PayoutTest, ADisabledSpawnerDoesNotHearUpgrades) {
  Track t = MakeTrack("A");
  Frames(1, 0);
  t.spawner->SetEnabled(false);
  EventBus<EnzymeScoreIncreaserUpgradeEvent>::Emit(nullptr, EnzymeScoreIncreaserUpgradeEvent{});
  EXPECT_EQ(t.spawner->scoreIncrease, 1);
  // Nothing is stored either, so the unheard upgrade leaves no trace for a next run.
  EXPECT_FALSE(PlayerPrefs::HasKey("ScoreIncreaserUpgrade"));
}

TEST_F(PayoutTest, WithoutASplineOrTemplateTheCheckPointStillPays) {
  ScoreManager* scores = MakeScoreManager();
  Track t = MakeTrack("Track");
  // Cleared before the first frame, so the spawner starts without them and reports both.
  t.spawner->spline = nullptr;
  t.spawner->popUpGoldText = nullptr;
  Frames(1, 0);
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "spline is not set"));
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "popUpGoldText is not set"));
  t.spawner->SpawnNumberOn(0.5f, 10);
  EXPECT_EQ(scores->ScoreCount(), 1);
  EXPECT_TRUE(PopUps().empty());
  // With no spline to ask, the place falls back to the origin.
  EXPECT_TRUE(log->Contains("I have to spawn 10 to (0.00, 0.00, 0.00)"));
}

}  // namespace
}  // namespace game_test
