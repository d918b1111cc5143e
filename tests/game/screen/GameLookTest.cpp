// What the game screen shows at a glance: the upgrade buttons' levels, prices in the short form and
// looks with their press, and a running boost with the time it has left.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/digestion/BoostIndicator.h"
#include "game/events/GameEvents.h"
#include "game/upgrades/UpgradeButton.h"
#include "game/upgrades/UpgradeButtonView.h"
#include "tests/game/GameTestSupport.h"

namespace game_test {
namespace {

// One upgrade button with its view, built on a single object, with separate objects for the price,
// level and coin. The price starts at 1200 and doubles, and level 3 is the last, so two purchases
// reach the maximum.
class UpgradeLookTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    scores = MakeScoreManager();
    manager = engine::GameObject::Create("Upgrades")->AddComponent<UpgradeManager>();
    engine::GameObject* object = engine::GameObject::Create("Enzyme");
    button = object->AddComponent<engine::Button>();
    background = object->AddComponent<engine::Image>();
    price = engine::GameObject::Create("EnzymeCost")->AddComponent<engine::Text>();
    level = engine::GameObject::Create("EnzymeLevel")->AddComponent<engine::Text>();
    coin = engine::GameObject::Create("EnzymeCoin");
    upgrade = object->AddComponent<UpgradeButton>();
    upgrade->upgradeButton = button;
    upgrade->upgradeCostText = price;
    upgrade->upgradeName = "Enzyme";
    upgrade->startCost = 1200;
    upgrade->costMultiplier = 2;
    upgrade->maxUpgradeLevel = 3;
    // The handler is bound by its name, so a failed binding shows up here instead of as a purchase
    // that has no effect later.
    EXPECT_TRUE(upgrade->onClickEvent.AddPersistentCall(manager->gameObject(), "EnzymeScoreIncreaser"));
    view = object->AddComponent<UpgradeButtonView>();
    view->upgrade = upgrade;
    view->levelLabel = level;
    view->coinIcon = coin;
    view->background = background;
    view->affordableColor = {0, 1, 0, 1};
    view->unaffordableColor = {0.3f, 0.3f, 0.3f, 1};
    view->maxedColor = {1, 0.8f, 0, 1};
    view->priceColor = {1, 1, 1, 1};
    view->unaffordablePriceColor = {1, 0.5f, 0.5f, 1};
  }

  // Sets the balance outright, so a test can move it either way without payouts. Texts and colours
  // are ready to be read when it returns.
  void SetBalance(int money) {
    scores->SetScoreCount(money);
    Frames(1, 0);  // the button sees the balance, then the view sees the button
    Frames(1, 0);
  }

  ScoreManager* scores = nullptr;
  UpgradeManager* manager = nullptr;
  engine::Button* button = nullptr;
  engine::Image* background = nullptr;
  engine::Text* price = nullptr;
  engine::Text* level = nullptr;
  engine::GameObject* coin = nullptr;
  UpgradeButton* upgrade = nullptr;
  UpgradeButtonView* view = nullptr;
};

TEST_F(UpgradeLookTest, ShowsTheLevelThePriceAtAGlanceAndWhetherItCanBeBought) {
  // One short of the price of 1200. Together with the exact 1200 below it pins the boundary: a
  // balance equal to the price is enough.
  SetBalance(1199);
  EXPECT_EQ(level->text(), "Lv 1");
  EXPECT_EQ(price->text(), "1.2K");
  EXPECT_EQ(view->CurrentLook(), UpgradeButtonView::Look::Unaffordable);
  EXPECT_EQ(background->color(), view->unaffordableColor);
  EXPECT_EQ(price->color(), view->unaffordablePriceColor);
  EXPECT_TRUE(coin->activeSelf());

  SetBalance(1200);
  EXPECT_EQ(view->CurrentLook(), UpgradeButtonView::Look::Affordable);
  EXPECT_EQ(background->color(), view->affordableColor);
  EXPECT_EQ(price->color(), view->priceColor);

  // Covers both purchases, 1200 + 2400 = 3600, with plenty to spare, so the last look comes from
  // the level limit and not from a lack of money.
  SetBalance(100'000);
  ASSERT_TRUE(button->Click());
  Frames(1, 0);
  EXPECT_EQ(level->text(), "Lv 2");
  EXPECT_EQ(price->text(), "2.4K");
  ASSERT_TRUE(button->Click());
  Frames(2, 0);
  EXPECT_EQ(level->text(), "Lv 3");
  EXPECT_EQ(view->CurrentLook(), UpgradeButtonView::Look::Maxed);
  EXPECT_EQ(price->text(), "MAX");
  EXPECT_EQ(background->color(), view->maxedColor);
  EXPECT_FALSE(coin->activeSelf()) << "no coin beside MAX";
}

TEST_F(UpgradeLookTest, APurchasePunchesTheButtonWhichSettlesBackToItsSize) {
  // Three purchases follow, taking the level from 1 to 4, which the fixture's limit of 3 would
  // refuse. They cost 1200 + 2400 + 4800 = 8400 of the 100,000.
  upgrade->maxUpgradeLevel = 10;
  SetBalance(100'000);
  engine::Transform* t = button->transform();
  ASSERT_TRUE(button->Click());
  float largest = 1;
  for (int i = 0; i < 10; ++i) {
    Frames(1, 0.02f);
    // The scale swings during a punch, so the largest of ten samples over 0.2 s is kept instead of
    // relying on one frame to hit the crest.
    largest = std::max(largest, t->localScale().x);
  }
  EXPECT_GT(largest, 1.05f) << "it swells";
  Frames(30, 0.02f);
  EXPECT_FLOAT_EQ(t->localScale().x, 1) << "and settles";
  // A press during a punch starts from the resting size, never from a swollen one.
  ASSERT_TRUE(button->Click());
  // 0.06 s in, the first punch is still running when the second press comes. Taking the scale of
  // that moment as the resting size would leave the button larger for good, and more so with each
  // quick press.
  Frames(3, 0.02f);
  ASSERT_TRUE(button->Click());
  Frames(40, 0.02f);
  EXPECT_FLOAT_EQ(t->localScale().x, 1);
}

TEST_F(UpgradeLookTest, ALevelFormatThatCannotShowALevelIsReportedOnceAndTheNumberShown) {
  // The index 1 asks for a second argument, but the level is the only value to show, so the label
  // falls back to the bare number.
  view->levelFormat = "Lv {1}";
  SetBalance(0);
  // The extra frames would raise the count below if the report were repeated on each update.
  Frames(3, 0);
  EXPECT_EQ(level->text(), "1");
  EXPECT_EQ(log->Count("levelFormat \"Lv {1}\" cannot show a level"), 1u);
}

// One track and an indicator for its boosts. The indicator is given its panel, label and bar but
// no track, so it has to find the running boost by itself.
class BoostIndicatorTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The tap boost lasts 2 s here; the times and bar fractions expected of it are worked out from
    // that.
    track = MakeTrack("Track", [](Bowel& b) { b.digestionSpeedTimer = 2; });
    panel = engine::GameObject::Create("BoostPanel");
    label = engine::GameObject::Create("BoostLabel")->AddComponent<engine::Text>();
    bar = engine::GameObject::Create("BoostBar")->AddComponent<engine::Image>();
    indicator = engine::GameObject::Create("Screen")->AddComponent<BoostIndicator>();
    indicator->panel = panel;
    indicator->label = label;
    indicator->bar = bar;
    Frames(1, 0);
  }

  Track track;
  engine::GameObject* panel = nullptr;
  engine::Text* label = nullptr;
  engine::Image* bar = nullptr;
  BoostIndicator* indicator = nullptr;
};

TEST_F(BoostIndicatorTest, ShowsATapBoostWithItsTimeLeftAndHidesWhenItEnds) {
  EXPECT_FALSE(panel->activeSelf()) << "no boost, no panel";
  EventBus<DigestionSpeedUpEvent>::Emit(nullptr, DigestionSpeedUpEvent());
  Frames(1, 0.5f);  // the track counts half a second, then the indicator reads it
  Frames(1, 0);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(label->text(), "FAST x2  1.5 s");
  // 1.5 s left of 2 s fills three quarters of the bar.
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.75f);
  Frames(1, 1.45f);
  // 1.5 - 1.45 leaves about 0.05 s, which ordinary rounding down would show as 0.0 while the boost
  // still runs.
  EXPECT_EQ(label->text(), "FAST x2  0.1 s") << "rounded up: 0.0 only once it is over";
  // Takes the boost past its end; the empty frame after it lets the indicator notice.
  Frames(1, 0.1f);
  Frames(1, 0);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(BoostIndicatorTest, TheRewardsBoostIsShownWhileBothRun) {
  EventBus<DigestionSpeedUpEvent>::Emit(nullptr, DigestionSpeedUpEvent());
  EventBus<AutoFastDigestionEvent>::Emit(nullptr, AutoFastDigestionEvent());
  Frames(1, 1);
  Frames(1, 0);
  // After one second the tap boost has 1 s left and the reward's boost 19 of its 20 s. The longer
  // reward boost takes both the label and the bar, 19 / 20 = 0.95.
  EXPECT_EQ(label->text(), "TURBO x2  19.0 s");
  EXPECT_FLOAT_EQ(bar->fillAmount(), 19.0f / 20.0f);
  // The d type accepts whole numbers only, and the time left is a fraction. The label then drops
  // the format and shows the plain seconds, 19 - 0.5 = 18.5, so the player still sees the time.
  indicator->rewardFormat = "{0:d}";  // a format the seconds cannot fill
  Frames(1, 0.5f);
  EXPECT_EQ(label->text(), "18.5 s");
  EXPECT_TRUE(log->Contains("BoostIndicator 'Screen': format \"{0:d}\" cannot show the seconds left"));
}

}  // namespace
}  // namespace game_test
