/*
 * Checks how a money label shows a number, either at once or by counting from the shown value to a
 * new one over half a second. The count is a tween that advances with the frames, so the tests
 * step through parts of that half second and read the label in between.
 */
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/tween/Tweens.h"
#include "game/score/MoneyView.h"
#include "tests/game/GameTestSupport.h"

namespace game_test {
namespace {

using Vantro::Game::MoneyView;

class MoneyViewTest : public GameTest {
 protected:
  // The object is inactive until label and format are set. The label member follows the view made
  // last, so an earlier view's label is no longer reachable through it.
  MoneyView* MakeView(const std::string& format = "{0}") {
    engine::GameObject* object = engine::GameObject::Create("Money");
    object->SetActive(false);
    label = object->AddComponent<engine::Text>();
    MoneyView* view = object->AddComponent<MoneyView>();
    view->moneyLabel = label;
    view->format = format;
    object->SetActive(true);
    return view;
  }
  engine::Text* label = nullptr;
};

TEST_F(MoneyViewTest, InstantShowsTheValueThroughTheFormat) {
  MoneyView* view = MakeView();
  view->UpdateMoneyLabelInstant(25);
  EXPECT_EQ(label->text(), "25");
  MoneyView* coins = MakeView("{0} coins");
  coins->UpdateMoneyLabelInstant(-3);
  EXPECT_EQ(label->text(), "-3 coins");
}

TEST_F(MoneyViewTest, AnimatedCountsFromTheShownValueOverHalfASecondAndCanBeReplayed) {
  MoneyView* view = MakeView();
  view->UpdateMoneyLabelInstant(100);
  view->UpdateMoneyLabelAnimated(200);
  Frames(1, 0.25f);
  const int halfway = view->DisplayedMoney();
  // Bounds and not an exact value, so the test does not depend on the shape of the count's curve.
  EXPECT_GT(halfway, 100);
  EXPECT_LT(halfway, 200);
  EXPECT_EQ(label->text(), std::to_string(halfway));
  Frames(1, 0.25f);
  EXPECT_EQ(label->text(), "200");
  Frames(3, 0.25f);
  EXPECT_EQ(label->text(), "200");

  view->UpdateMoneyLabelAnimated(150);  // from 200, not from the first count's start
  EXPECT_EQ(label->text(), "200");
  Frames(1, 0.1f);
  EXPECT_LT(view->DisplayedMoney(), 200);
  EXPECT_GT(view->DisplayedMoney(), 150);
  // 0.1 + 0.5 s is past the half second, so the count has ended.
  Frames(5, 0.1f);
  EXPECT_EQ(label->text(), "150");
}

TEST_F(MoneyViewTest, InstantDuringACountStopsIt) {
  MoneyView* view = MakeView();
  view->UpdateMoneyLabelAnimated(1000);
  Frames(1, 0.1f);
  view->UpdateMoneyLabelInstant(7);
  EXPECT_EQ(label->text(), "7");
  Frames(10, 0.1f);
  EXPECT_EQ(label->text(), "7");
}

TEST_F(MoneyViewTest, ABadFormatIsReportedOnceAndThePlainNumberShown) {
  // The lone opening brace makes the format unusable.
  MoneyView* view = MakeView("{0:N0} {");
  view->UpdateMoneyLabelInstant(12);
  view->UpdateMoneyLabelInstant(13);
  EXPECT_EQ(label->text(), "13");
  // Two updates but one entry: the report is not repeated for each number.
  EXPECT_EQ(log->Count("cannot show a number"), 1u);
}

TEST_F(MoneyViewTest, CountsEvenAfterEveryTweenWasKilled) {
  MoneyView* view = MakeView();
  // Kills tweens before the first count, so the view cannot rely on one prepared when it was
  // created.
  engine::Tweens::KillAll();
  view->UpdateMoneyLabelAnimated(40);
  Frames(3, 0.25f);
  EXPECT_EQ(label->text(), "40");
}

TEST_F(MoneyViewTest, ADestroyedViewLeavesNoAnimationBehind) {
  MoneyView* view = MakeView();
  view->UpdateMoneyLabelAnimated(50);
  engine::DestroyImmediate(view->gameObject());
  Frames(3, 0.25f);  // would write through a destroyed view
  EXPECT_EQ(engine::Tweens::ActiveCount(), 0u);
}

}  // namespace
}  // namespace game_test
