#include <gtest/gtest.h>

#include "engine/store/PlayerPrefs.h"
#include "tests/game/GameTestSupport.h"

// A level that appears while the game screen runs (a level scene opened beside it, a template
// instantiated after the frame's starts) wakes up and listens at once but starts only in the next
// frame, after that frame's clicks. Upgrades and spending that reach it in between must build on
// the stored progress, not overwrite it with values derived from the configuration.
namespace game_test {
namespace {

using engine::PlayerPrefs;

class StoredProgressBeforeStartTest : public GameTest {};

TEST_F(StoredProgressBeforeStartTest, UpgradesHeardBeforeATracksStartBuildOnTheStoredValues) {
  PlayerPrefs::SetFloat("DigestingSpeedUpgrade", 0.3f);
  PlayerPrefs::SetFloat("FoodSpawningSpeedUpgrade", 2.0f);
  PlayerPrefs::SetInt("ScoreIncreaserUpgrade", 4);
  UpgradeManager* upgrades = engine::GameObject::Create("Upgrades")->AddComponent<UpgradeManager>();
  Frames(1, 0);

  Track track = MakeTrack("Appeared", [](Bowel& b) {
    b.bowelFoodSpeed = 0.1f;
    b.foodAddingTimeInterval = 5;
    b.foodAddingTimeIntervalChange = 0.5f;
  });
  ASSERT_FALSE(track.bowel->HasStarted());
  upgrades->DigestingSpeed();
  upgrades->FoodEating();
  upgrades->EnzymeScoreIncreaser();
  Frames(1, 0);

  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("DigestingSpeedUpgrade"), 0.305f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FoodSpawningSpeedUpgrade"), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("ScoreIncreaserUpgrade"), 5);
  EXPECT_FLOAT_EQ(track.bowel->normalBowelFoodSpeed, 0.305f);
  EXPECT_FLOAT_EQ(track.bowel->fastBowelFoodSpeed, 0.61f);
  EXPECT_FLOAT_EQ(track.bowel->bowelFoodSpeed, 0.305f);
  EXPECT_FLOAT_EQ(track.bowel->foodAddingTimeInterval, 1.5f);
  EXPECT_EQ(track.spawner->scoreIncrease, 5);
}

TEST_F(StoredProgressBeforeStartTest, SpendingThroughAManagerMadeOnDemandStartsFromTheStoredBalance) {
  PlayerPrefs::SetInt("Money", 500);
  Frames(1, 0);
  // No score manager in the scene: the accessor makes one, which starts only in the next frame.
  ScoreManager::Instance()->ChangeScoreCount(-10);
  EXPECT_EQ(PlayerPrefs::GetInt("Money"), 490);
  Frames(1, 0);
  EXPECT_EQ(ScoreManager::Instance()->ScoreCount(), 490);
}

}  // namespace
}  // namespace game_test
