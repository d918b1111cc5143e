/*
 * Checks the easing curves as pure functions from progress to eased progress, with no engine or
 * tween involved. Loops over the whole enum cover what each curve must share: exact ends, clamping
 * and a name that parses back. A table of hand-worked points then tells the curves apart, since
 * the ends alone would not.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  // Relies on the enumerators running from 0 to kEaseCount - 1 without gaps.
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    // Names the curve in a failure message, which the loop index alone would not do.
    SCOPED_TRACE(std::string(EaseName(ease)));
    // Compared exactly, without a tolerance: a finished tween has to land on its end value, not
    // close to it.
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    // Outside [0, 1] the progress is clamped, so a late frame never overshoots the end.
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
  }
}

struct MidCase {
  Ease ease;
  float t;
  float expected;  // worked out by hand from the curve's formula
};

class TweenEaseMid : public ::testing::TestWithParam<MidCase> {};

TEST_P(TweenEaseMid, MatchesTheCurve) {
  const MidCase c = GetParam();
  EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

INSTANTIATE_TEST_SUITE_P(Table, TweenEaseMid,
                         ::testing::Values(MidCase{Ease::Linear, 0.3f, 0.3f},           //
                                           MidCase{Ease::InQuad, 0.5f, 0.25f},          //
                                           MidCase{Ease::OutQuad, 0.5f, 0.75f},         //
                                           MidCase{Ease::InOutQuad, 0.25f, 0.125f},     //
                                           MidCase{Ease::InOutQuad, 0.75f, 0.875f},     //
                                           MidCase{Ease::InCubic, 0.5f, 0.125f},        //
                                           MidCase{Ease::OutCubic, 0.5f, 0.875f},       //
                                           MidCase{Ease::InOutCubic, 0.75f, 0.9375f},   //
                                           MidCase{Ease::InSine, 0.5f, 0.2928932f},     //
                                           MidCase{Ease::OutSine, 0.5f, 0.7071068f},    //
                                           MidCase{Ease::InOutSine, 0.5f, 0.5f},        //
                                           MidCase{Ease::InBack, 0.5f, -0.0876975f},    //
                                           MidCase{Ease::OutBack, 0.5f, 1.0876975f},    //
                                           MidCase{Ease::InOutBack, 0.5f, 0.5f},        //
                                           MidCase{Ease::OutElastic, 0.5f, 1.015625f},  //
                                           MidCase{Ease::OutBounce, 0.5f, 0.765625f},   //
                                           MidCase{Ease::InBounce, 0.5f, 0.234375f},    //
                                           MidCase{Ease::OutExpo, 0.5f, 0.96875f}));

TEST(TweenEase, OvershootingCurvesLeaveTheUnitRange) {
  // Starting from the ends of the unit range, these move only if a sample falls outside it.
  float lowest = 0, highest = 1;
  for (int i = 1; i < 100; ++i) {
    lowest = std::min(lowest, Evaluate(Ease::InBack, i / 100.0f));
    highest = std::max(highest, Evaluate(Ease::OutBack, i / 100.0f));
  }
  EXPECT_LT(lowest, -0.09f);  // about 10 % back before leaving
  EXPECT_GT(highest, 1.09f);
}

TEST(TweenEase, NamesRoundTripAndUnknownNamesAreRefused) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    EXPECT_EQ(ParseEase(EaseName(ease)), ease);
  }
  EXPECT_EQ(EaseName(Ease::OutQuad), "OutQuad");
  // Parsing is case-sensitive, and an unknown name gives no value instead of a default curve.
  EXPECT_EQ(ParseEase("outquad"), std::nullopt);
  EXPECT_EQ(ParseEase(""), std::nullopt);
  EXPECT_EQ(EaseName(static_cast<Ease>(999)), "?");
  // A value outside the enum eases linearly, so 0.25 comes back unchanged.
  EXPECT_EQ(Evaluate(static_cast<Ease>(999), 0.25f), 0.25f);
}

}  // namespace
}  // namespace engine
