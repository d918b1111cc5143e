/*
 * Checks how an upgrade's price grows and how a button sells the upgrade. The price table calls
 * NextUpgradeCost directly, while the button tests build the whole chain: a click on the UI button
 * reaches UpgradeButton, which charges the score manager, raises level and price, stores them in
 * PlayerPrefs and calls an action on UpgradeManager. Level, price and balance change within the
 * click, but whether the button can be clicked is refreshed only by a frame, so the tests choose
 * with care where they run one. Restart begins a new run over the same stored values, after which
 * managers and buttons have to be created again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/upgrades/UpgradeButton.h"
#include "game/upgrades/UpgradeCost.h"
#include "tests/game/GameTestSupport.h"

namespace game_test {
namespace {

using engine::PlayerPrefs;

// One row of the price table: the current cost, its multiplier and the next cost expected from
// them.
struct CostCase {
  int cost;
  float multiplier;
  int expected;
};

class UpgradeCostTest : public ::testing::TestWithParam<CostCase> {};

TEST_P(UpgradeCostTest, IsTheSinglePrecisionProductRoundedHalfToEvenAndKeptInRange) {
  EXPECT_EQ(NextUpgradeCost(GetParam().cost, GetParam().multiplier), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, UpgradeCostTest,
                         ::testing::Values(CostCase{3, 1.5f, 4}, CostCase{5, 1.5f, 8}, CostCase{10, 1.1f, 11},
                                           CostCase{15, 1.5f, 22}, CostCase{33, 1.5f, 50},
                                           CostCase{10, 1.5f, 15}, CostCase{7, 1.0f, 7}, CostCase{0, 1.5f, 0},
                                           // beyond the 32-bit range: the ends, never a wrapped value
                                           CostCase{2'000'000'000, 1.5f, INT_MAX},
                                           CostCase{INT_MAX, 2.0f, INT_MAX},
                                           CostCase{-2'000'000'000, 1.5f, INT_MIN},
                                           CostCase{100, std::numeric_limits<float>::infinity(), INT_MAX},
                                           CostCase{100, std::numeric_limits<float>::quiet_NaN(), 100}));

class UpgradeButtonTest : public GameTest {
 protected:
  struct Upgrade {
    UpgradeButton* upgrade;
    engine::Button* button;
    engine::Text* label;
  };

  void SetUp() override {
    GameTest::SetUp();
    scores = MakeScoreManager();
    manager = engine::GameObject::Create("Upgrades")->AddComponent<UpgradeManager>();
  }

  // Builds a button wired the way a scene would have it. Nothing is read from PlayerPrefs until
  // the next frame, so a test may store values before calling this, and must run a frame before
  // looking at level, price or label.
  Upgrade MakeUpgrade(const std::string& name, int startCost, float multiplier, int maxLevel,
                      const char* action = "FoodEating") {
    engine::GameObject* object = engine::GameObject::Create(name);
    Upgrade u;
    u.button = object->AddComponent<engine::Button>();
    u.label = engine::GameObject::Create(name + "Cost")->AddComponent<engine::Text>();
    u.upgrade = object->AddComponent<UpgradeButton>();
    u.upgrade->upgradeButton = u.button;
    u.upgrade->upgradeCostText = u.label;
    u.upgrade->upgradeName = name;
    u.upgrade->startCost = startCost;
    u.upgrade->costMultiplier = multiplier;
    u.upgrade->maxUpgradeLevel = maxLevel;
    // The action is bound by its name, so a name the manager does not offer fails here and not
    // later as a click without effect.
    EXPECT_TRUE(u.upgrade->onClickEvent.AddPersistentCall(manager->gameObject(), action));
    return u;
  }

  void SetBalance(int money) {
    scores->SetScoreCount(money);
    Frames(1, 0);  // the buttons look at the balance
  }

  ScoreManager* scores = nullptr;
  UpgradeManager* manager = nullptr;
};

TEST_F(UpgradeButtonTest, StartsAtLevelOneWithTheStartPriceWhenNothingIsStored) {
  Upgrade u = MakeUpgrade("Speed", 10, 1.5f, 5);
  Frames(1, 0);
  EXPECT_EQ(u.upgrade->upgradeLevel, 1);
  EXPECT_EQ(u.upgrade->upgradeCost, 10);
  EXPECT_EQ(u.label->text(), "10");
  EXPECT_FALSE(u.upgrade->upgradeIsMaxed);
}

TEST_F(UpgradeButtonTest, PurchasesPayTheOldPriceAndRaiseItStepByStepStoringEverything) {
  Upgrade u = MakeUpgrade("Speed", 10, 1.5f, 10);
  scores->SetScoreCount(1000);
  Frames(1, 0);
  int balance = 1000;
  // Each price is the one before times 1.5, rounded half to even: 10, 15, 22.5 to 22, 33, 49.5 to
  // 50, and then 75. The five purchases cost 130 together and leave 870 of the 1000.
  const int prices[] = {10, 15, 22, 33, 50};
  for (size_t k = 0; k < std::size(prices); ++k) {
    ASSERT_EQ(u.upgrade->upgradeCost, prices[k]) << "purchase " << k + 1;
    ASSERT_TRUE(u.button->Click());
    balance -= prices[k];
    EXPECT_EQ(scores->ScoreCount(), balance);
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), balance);
    // The level starts at 1 and the loop index at 0, so the first purchase ends at level 2 and the
    // fifth at level 6.
    EXPECT_EQ(u.upgrade->upgradeLevel, static_cast<int>(k) + 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Speed"), static_cast<int>(k) + 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Speedcost"), u.upgrade->upgradeCost);
    EXPECT_EQ(u.label->text(), std::to_string(u.upgrade->upgradeCost));
    Frames(1, 0);
  }
  EXPECT_EQ(u.upgrade->upgradeCost, 75);

  // The manager pointers are replaced and the button is built anew with the same name, because the
  // name is the key under which level and price are found again. The configured price of 10 must
  // lose against the stored 75.
  Restart();
  scores = MakeScoreManager();
  manager = engine::GameObject::Create("Upgrades")->AddComponent<UpgradeManager>();
  Upgrade again = MakeUpgrade("Speed", 10, 1.5f, 10);
  Frames(1, 0);
  EXPECT_EQ(again.upgrade->upgradeLevel, 6);
  EXPECT_EQ(again.upgrade->upgradeCost, 75);
  EXPECT_EQ(again.label->text(), "75");
  EXPECT_EQ(scores->ScoreCount(), balance);
}

TEST_F(UpgradeButtonTest, IsActiveOnlyWhileTheBalanceCoversThePrice) {
  Upgrade u = MakeUpgrade("Speed", 10, 1.5f, 5);
  SetBalance(10);
  EXPECT_TRUE(u.button->interactable()) << "exactly the price";
  SetBalance(9);
  EXPECT_FALSE(u.button->interactable());
  EXPECT_FALSE(u.button->Click()) << "a passive button takes no click";
  EXPECT_EQ(u.upgrade->upgradeLevel, 1);
  EXPECT_EQ(scores->ScoreCount(), 9);
  SetBalance(10);
  EXPECT_TRUE(u.button->interactable());
  EXPECT_EQ(u.label->text(), "10");
}

TEST_F(UpgradeButtonTest, TheLastPurchaseMaxesTheButtonForThisRunAndTheNext) {
  // A multiplier of 1 keeps the price at 1, so the four purchases from level 1 to the maximum of 5
  // cost exactly 4. No frame runs between the clicks, which leaves the button clickable even after
  // the last of them.
  Upgrade u = MakeUpgrade("Speed", 1, 1.0f, 5);
  SetBalance(100);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(u.button->Click());
  EXPECT_EQ(u.upgrade->upgradeLevel, 5);
  EXPECT_TRUE(u.upgrade->upgradeIsMaxed);

  // A click at the top level, before the button greys out, changes nothing but stores again.
  PlayerPrefs::DeleteKey("Speed");
  PlayerPrefs::DeleteKey("Speedcost");
  // The deleted keys show that this click writes them again. The balance stays at 100 - 4 = 96, so
  // the extra click is not charged.
  ASSERT_TRUE(u.button->Click());
  EXPECT_EQ(u.upgrade->upgradeLevel, 5);
  EXPECT_EQ(scores->ScoreCount(), 96);
  EXPECT_EQ(PlayerPrefs::GetInt("Speed"), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("Speedcost"), 1);

  Frames(1, 0);
  EXPECT_FALSE(u.button->interactable()) << "maxed, whatever the balance";
  EXPECT_EQ(u.label->text(), "MAX");

  Restart();
  scores = MakeScoreManager();
  manager = engine::GameObject::Create("Upgrades")->AddComponent<UpgradeManager>();
  Upgrade again = MakeUpgrade("Speed", 1, 1.0f, 5);
  Frames(1, 0);
  // The maxed state follows from the stored level 5 meeting the configured maximum of 5. The new
  // balance plays no part in it.
  EXPECT_TRUE(again.upgrade->upgradeIsMaxed);
  EXPECT_FALSE(again.button->interactable());
  EXPECT_EQ(again.label->text(), "MAX");
}

// No frame runs between a click and its checks, so the effect on the track and the stored value
// must both be in place when Click returns. Each button is bought once at price 1, which leaves
// 100 - 3 = 97.
TEST_F(UpgradeButtonTest, EachActionIsAppliedBeforeTheClickReturns) {
  Track t = MakeTrack("Track", [](Bowel& b) {
    b.foodAddingTimeInterval = 3;
    b.foodAddingTimeIntervalChange = 0.5f;
    b.bowelFoodSpeed = 0.25f;
  });
  Upgrade food = MakeUpgrade("Food", 1, 2.0f, 5, "FoodEating");
  Upgrade speed = MakeUpgrade("Digest", 1, 2.0f, 5, "DigestingSpeed");
  Upgrade enzyme = MakeUpgrade("Enzyme", 1, 2.0f, 5, "EnzymeScoreIncreaser");
  SetBalance(100);
  ASSERT_TRUE(food.button->Click());
  // The interval of 3 shrinks by the configured change of 0.5, and the result of 2.5, not the
  // change, is what gets stored.
  EXPECT_FLOAT_EQ(t.bowel->foodAddingTimeInterval, 2.5f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FoodSpawningSpeedUpgrade"), 2.5f);
  ASSERT_TRUE(speed.button->Click());
  EXPECT_FLOAT_EQ(t.bowel->normalBowelFoodSpeed, 0.255f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("DigestingSpeedUpgrade"), 0.255f);
  ASSERT_TRUE(enzyme.button->Click());
  EXPECT_EQ(t.spawner->scoreIncrease, 2);
  EXPECT_EQ(PlayerPrefs::GetInt("ScoreIncreaserUpgrade"), 2);
  EXPECT_EQ(scores->ScoreCount(), 97);
}

// A price or balance that wrapped past the 32-bit range would be stored as corrupted data.
TEST_F(UpgradeButtonTest, APriceBeyondTheRangeStopsAtItsTop) {
  // The next price would be 2,000,000,000 * 1.5 = 3,000,000,000, above INT_MAX (2,147,483,647), so
  // it stops there. The purchase itself still costs the old price and leaves 147,483,647, too
  // little for another one.
  Upgrade u = MakeUpgrade("Speed", 2'000'000'000, 1.5f, 5);
  SetBalance(INT_MAX);
  ASSERT_TRUE(u.button->Click());
  EXPECT_EQ(u.upgrade->upgradeCost, INT_MAX);
  EXPECT_EQ(PlayerPrefs::GetInt("Speedcost"), INT_MAX);
  EXPECT_EQ(u.label->text(), "2.1B");
  EXPECT_EQ(scores->ScoreCount(), INT_MAX - 2'000'000'000);
  Frames(1, 0);
  EXPECT_FALSE(u.button->interactable());
}

// A damaged or edited save must not hand out money: a stored level or price outside its range is
// refused with a warning naming the key, and the configured start value is used.
TEST_F(UpgradeButtonTest, AStoredLevelOrPriceOutsideItsRangeIsRefusedForTheStartValue) {
  struct Case {
    bool price;  // the stored key is the price's ("<name>cost"), else the level's ("<name>")
    int stored;
    int level, cost;  // what the button starts with
    bool warns;
  };
  // With a maximum level of 5, levels 3 and 5 are taken over, while 0, -4, 6 and INT_MAX fall back
  // to level 1. Prices of 500 and INT_MAX are taken over, while 0 and negative ones fall back to
  // 10. The key that is not stored simply keeps its start value and gives no warning.
  const Case cases[] = {
      {false, 3, 3, 10, false},     {true, 500, 1, 500, false},
      {false, 5, 5, 10, false},     {true, INT_MAX, 1, INT_MAX, false},
      {false, 0, 1, 10, true},      {false, -4, 1, 10, true},
      {false, 6, 1, 10, true},      {false, INT_MAX, 1, 10, true},
      {true, -500, 1, 10, true},    {true, 0, 1, 10, true},
      {true, INT_MIN, 1, 10, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new name for each case gives it its own pair of keys, so nothing stored by an earlier case
    // is read.
    const std::string name = "Speed" + std::to_string(n++);
    const std::string key = c.price ? name + "cost" : name;
    SCOPED_TRACE(key + " = " + std::to_string(c.stored));
    PlayerPrefs::SetInt(key, c.stored);
    Upgrade u = MakeUpgrade(name, 10, 1.5f, 5);
    // Cleared before the first frame, because that is when the stored values are checked and the
    // warning is written.
    log->Clear();
    Frames(1, 0);
    EXPECT_EQ(u.upgrade->upgradeLevel, c.level);
    EXPECT_EQ(u.upgrade->upgradeCost, c.cost);
    EXPECT_EQ(log->Contains(
                  engine::LogSeverity::Warning,
                  fmt::format("UpgradeButton '{}': the stored value of \"{}\" is {}, outside its valid range",
                              name, key, c.stored)),
              c.warns);
    if (c.warns) {
      // With the refused value replaced, a purchase costs the start price, not a negative one.
      SetBalance(100);
      ASSERT_TRUE(u.button->Click());
      EXPECT_EQ(scores->ScoreCount(), 90);
    }
    // Puts this case's button out of action before the next case runs its frames.
    u.upgrade->gameObject()->SetActive(false);
  }
}

TEST_F(UpgradeButtonTest, ANameSharingAnotherStoredKeyIsReported) {
  // The score manager stores the balance under "Money", so an upgrade of that name would write its
  // level over the player's money.
  MakeUpgrade("Money", 1, 1.0f, 5);
  Frames(1, 0);
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "shares the stored key \"Money\""));
}

}  // namespace
}  // namespace game_test
