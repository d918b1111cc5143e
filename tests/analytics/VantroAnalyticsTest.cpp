/*
 * Emits analytics events on the static buses and checks the message that an on-screen mock shows
 * for them. The fixture builds a hidden canvas with a text below it and attaches the mock to the
 * canvas's object. An event fills the text and enables the canvas, and a timer for that message
 * disables it again. The tests cover the formats, custom parameters, overlapping timers,
 * disabling, and a format that cannot be filled.
 */
#include "analytics/mock/VantroAnalytics.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsTypes.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "framework/event_bus/EventBus.h"
#include "framework/event_bus/EventBusConfigModule.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace Common = Vantro::Keldra::Common;
using Common::CustomAnalyticsEvent;
using Common::LevelCompleteAnalyticsEvent;
using Common::LevelFailedAnalyticsEvent;
using Common::LevelStartAnalyticsEvent;
using Common::Analytics::VantroAnalytics;
using Common::EventBus::EventBus;
using Names = std::optional<std::vector<std::string>>;
using Values = std::optional<std::vector<float>>;

class VantroAnalyticsTest : public framework_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    WaveloSDK::RegisterAnalyticsTypes();
    RegisterBusConfig(R"({"LogEmit": false})");
  }
  void TearDown() override {
    // The lists are static, so a listener left here could be called by an event of the next test
    // after its mock is gone.
    EventBus<LevelStartAnalyticsEvent>::Listeners.clear();
    EventBus<LevelCompleteAnalyticsEvent>::Listeners.clear();
    EventBus<LevelFailedAnalyticsEvent>::Listeners.clear();
    EventBus<CustomAnalyticsEvent>::Listeners.clear();
    FrameworkTest::TearDown();
  }

  // A panel object with its Canvas (hidden) and a text child, and the mock on the panel; the canvas
  // is left for Awake to find.
  VantroAnalytics* MakeMock(float duration) {
    engine::GameObject* panel = engine::GameObject::Create("AnalyticsMessages");
    panel->AddComponent<engine::UiRect>();
    canvas = panel->AddComponent<engine::Canvas>();
    // Starts hidden, so that an enabled canvas can only come from a message.
    canvas->SetEnabled(false);
    engine::GameObject* label = engine::GameObject::Create("AnalyticsMessageText");
    label->transform()->SetParent(panel->transform());
    label->AddComponent<engine::UiRect>();
    text = label->AddComponent<engine::Text>();
    // Built and filled in before it is attached, so the duration and the text are in place when
    // Awake runs. Attach takes ownership and returns the plain pointer to use from then on.
    auto mock = std::make_unique<VantroAnalytics>();
    mock->analyticsMessageDuration = duration;
    mock->SetAnalyticsMessageText(text);
    return static_cast<VantroAnalytics*>(panel->Attach(std::move(mock)));
  }

  engine::Canvas* canvas = nullptr;
  engine::Text* text = nullptr;
};

// Index and score are shown as they come, negative ones included, and a score that is not given
// shows as 0. Custom parameters follow each other without a separator, so a = 1 and b = 2 read
// `a:1b:2`.
TEST_F(VantroAnalyticsTest, EachLevelEventIsShownInItsFormatOnThePanelItsObjectCarries) {
  VantroAnalytics* mock = MakeMock(2.0f);
  EXPECT_EQ(mock->AnalyticsMessageCanvas(), canvas);
  EventBus<LevelStartAnalyticsEvent>::Emit(nullptr, LevelStartAnalyticsEvent(3, 150));
  EXPECT_TRUE(canvas->enabled());
  EXPECT_EQ(text->text(), "Level Started \n LevelIndex: 3 \n Score:150");
  EventBus<LevelCompleteAnalyticsEvent>::Emit(nullptr, LevelCompleteAnalyticsEvent(4));
  EXPECT_EQ(text->text(), "Level Completed \n LevelIndex: 4 \n Score:0");
  EventBus<LevelFailedAnalyticsEvent>::Emit(nullptr, LevelFailedAnalyticsEvent(-1, -20));
  EXPECT_EQ(text->text(), "Level Failed \n LevelIndex: -1 \n Score:-20");
  EventBus<CustomAnalyticsEvent>::Emit(nullptr, CustomAnalyticsEvent("T", Names{{"a", "b"}}, Values{{1, 2}}));
  EXPECT_EQ(text->text(), "Custom event: T, Parameters: a:1b:2");
}

struct CustomCase {
  std::string name;
  // A missing list and an empty one are different inputs: without names only the title is shown,
  // while an empty list of names still brings the word Parameters with nothing after it.
  Names names;
  Values values;
  std::string shown;
  // True where names are given and the two lists differ in length, counting missing values as
  // none.
  bool warns;
  friend void PrintTo(const CustomCase& c, std::ostream* os) { *os << c.name; }
};

class CustomEventTest : public VantroAnalyticsTest, public ::testing::WithParamInterface<CustomCase> {};

// Pairs stop at the shorter list: one name with three values shows `a:1`, and three names with one
// value show `a:4`. The rest is dropped and a warning says so.
TEST_P(CustomEventTest, IsShownAsTitleAndNameValuePairsUpToTheShorterList) {
  const CustomCase& c = GetParam();
  MakeMock(1.0f);
  EventBus<CustomAnalyticsEvent>::Emit(nullptr, CustomAnalyticsEvent("T", c.names, c.values));
  EXPECT_EQ(text->text(), c.shown);
  // Compared with the flag, so that lists of equal length must stay without a warning.
  EXPECT_EQ(log->Contains(engine::LogSeverity::Warning, "VantroAnalytics: the custom event \"T\" has"),
            c.warns);
}

// The decimals pin how floats are written. 12345678 stays in plain digits but 1e7 becomes `1E+07`,
// and 0.0001 stays plain but 1.5e-5 becomes `1.5E-05`, with at least two digits in the exponent.
// Values without names are ignored without a warning, while names without values do warn.
INSTANTIATE_TEST_SUITE_P(
    Events, CustomEventTest,
    ::testing::Values(
        CustomCase{"TitleAlone", std::nullopt, Values{{1}}, "Custom event: T", false},
        CustomCase{"GeneralDecimals", Names{{"x", "y", "z", "w"}},
                   Values{{2.5f, -0.125f, 1234567.f, 0.0001f}},
                   "Custom event: T, Parameters: x:2.5y:-0.125z:1234567w:0.0001", false},
        CustomCase{"ExponentForms", Names{{"x", "y", "z", "w"}}, Values{{1e10f, 12345678.f, 1e7f, 1.5e-5f}},
                   "Custom event: T, Parameters: x:1E+10y:12345678z:1E+07w:1.5E-05", false},
        CustomCase{"EmptyLists", Names{std::vector<std::string>{}}, Values{std::vector<float>{}},
                   "Custom event: T, Parameters: ", false},
        CustomCase{"MoreValuesThanNames", Names{{"a"}}, Values{{1, 2, 3}}, "Custom event: T, Parameters: a:1",
                   true},
        CustomCase{"MoreNamesThanValues", Names{{"a", "b", "c"}}, Values{{4}},
                   "Custom event: T, Parameters: a:4", true},
        CustomCase{"NamesWithoutValues", Names{{"a"}}, std::nullopt, "Custom event: T, Parameters: ", true}),
    [](const auto& info) { return info.param.name; });

// On a clock that starts at 0, the first message comes at 0.5 and is due to hide at 2.5, the
// second comes at 1.5 and is due at 3.5. The third, sent at 2.5, is therefore hidden at 3.5 after
// one second of its two. A new message does not cancel the timers before it.
TEST_F(VantroAnalyticsTest, EveryMessageHidesThePanelOnItsOwnScheduleEvenIfANewerOneIsShowing) {
  MakeMock(2.0f);
  Frames(1, 0.5f);
  EventBus<LevelStartAnalyticsEvent>::Emit(nullptr, LevelStartAnalyticsEvent(0, 0));
  Frames(2, 0.5f);  // half-way through the first message's time
  EventBus<LevelCompleteAnalyticsEvent>::Emit(nullptr, LevelCompleteAnalyticsEvent(0));
  Frames(1, 0.5f);
  EXPECT_TRUE(canvas->enabled());
  Frames(1, 0.5f);  // the first message's hide is due
  EXPECT_FALSE(canvas->enabled());
  // Hiding switches off the canvas only; the text of the latest message stays in place.
  EXPECT_EQ(text->text(), "Level Completed \n LevelIndex: 0 \n Score:0");
  EventBus<LevelFailedAnalyticsEvent>::Emit(nullptr, LevelFailedAnalyticsEvent(0));
  Frames(1, 0.5f);
  EXPECT_TRUE(canvas->enabled());
  Frames(1, 0.5f);  // the second message's hide, due now, hides the third
  EXPECT_FALSE(canvas->enabled());
}

TEST_F(VantroAnalyticsTest, ADisabledMockShowsNothingAndAFormatFromDataThatCannotBeFilledIsShownAsItStands) {
  VantroAnalytics* mock = MakeMock(1.0f);
  // Disabling must stop the mock from hearing events, since both the canvas and the text are
  // expected to stay untouched.
  mock->SetEnabled(false);
  EventBus<LevelStartAnalyticsEvent>::Emit(nullptr, LevelStartAnalyticsEvent(1, 1));
  EXPECT_FALSE(canvas->enabled());
  EXPECT_EQ(text->text(), "");
  mock->SetEnabled(true);
  // Level messages are filled with two values, the index as {0} and the score as {1}. {2} has no
  // value, so the whole format is shown unfilled, {0} included, and an error names the field.
  framework_test::ApplyStoredFields(*mock, R"({"levelStartMessageFormat": "Started {0} {2}"})");
  EventBus<LevelStartAnalyticsEvent>::Emit(nullptr, LevelStartAnalyticsEvent(1, 1));
  EXPECT_EQ(text->text(), "Started {0} {2}");
  EXPECT_TRUE(
      log->Contains(engine::LogSeverity::Error, "has a levelStartMessageFormat that cannot be filled"));
}

}  // namespace
