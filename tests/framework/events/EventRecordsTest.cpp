/*
 * Pins down how the framework's event records are described and turned into text. The plain tests
 * compare member descriptions, one-line-per-member summaries and constructor defaults without
 * using a bus. The last test then emits one record of each listed type on its own bus and expects
 * the log entry to contain that same summary. The text forms are compared exactly, so a changed
 * member name, order or format shows up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/Engine.h"
#include "framework/core/MemberDescription.h"
#include "framework/core/ObjectSummary.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/AdEvents.h"
#include "framework/events/AnalyticsEvents.h"
#include "framework/events/DebugMenuEvents.h"
#include "framework/events/LevelEvents.h"
#include "framework/events/LevelManagementEvents.h"
#include "framework/events/SplashScreenEvents.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace {

using namespace Vantro::Keldra::Common;
using namespace Vantro::Keldra::Common::LevelManagement::Events;
using namespace Vantro::Keldra::Common::SplashScreen;
using namespace Vantro::Keldra::Common::SplashScreen::Events;
using Core::DescribeMembers;
using Core::MemberInfo;
using Core::MemberKind;
using Core::ToObjectSummaryString;

// The expected strings fix the text forms: booleans read True or False, enum values by name, lists
// in brackets, and 2.5f without trailing zeros. A missing value leaves nothing after the colon, so
// a null callback reads as blank while a set one reads "callback". Level_2 is built from the level
// index after the load, here 2. CurrentLevel is blank because no level hook is set.
TEST(EventRecordsTest, SummaryListsPropertiesThenFieldsWithTheirTextForms) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {ToObjectSummaryString(AdReadyEvent(1)), "INT_AD: 0\nREWARDED_AD: 1\nadType: 1\n"},
      {ToObjectSummaryString(LevelLoadCompletedEvent(1, 2, false, 3, 4)),
       "CurrentLevelIndexBeforeLoad: 1\nCurrentLevelIndexAfterLoad: 2\nIsReload: False\n"
       "VirtualLevelIndexBeforeLoad: 3\nVirtualLevelIndexAfterLoad: 4\nCurrentLevelNameAfterLoad: Level_2\n"},
      {ToObjectSummaryString(LevelCompletedEvent(2, 5, true)),
       "LevelIndex: 2\nVirtualLevelIndex: 5\nIsSuccess: True\nScore: 0\n"},
      {ToObjectSummaryString(LevelStartEvent(0, 0)), "CurrentLevel: \nLevelIndex: 0\nVirtualIndex: 0\n"},
      {ToObjectSummaryString(SplashScreenLifetimeEvent(SplashScreenLifetimeStage::AfterFadeIn)),
       "LifetimeStage: AfterFadeIn\n"},
      {ToObjectSummaryString(RewardedWatchedEvent("")), "description: \n"},
      {ToObjectSummaryString(CustomAnalyticsEvent("T")), "title: T\nparamNames: \nparameters: \n"},
      {ToObjectSummaryString(
           CustomAnalyticsEvent("T", std::vector<std::string>{"a", "b"}, std::vector<float>{1, 2.5f})),
       "title: T\nparamNames: [a, b]\nparameters: [1, 2.5]\n"},
      {ToObjectSummaryString(InterstitialRequestedEvent([] {}, nullptr)),
       "INT_OK: 0\nINT_NO_LOADED_AD: 1\nINT_FAILED_TO_LOAD: 2\nINT_FAILED_TO_DISPLAY: 3\n"
       "onInterstitialEnd: callback\nonInterstitialFailed: \n"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// A record holding an object reference, like the debug menu records.
struct OwnerEvent {
  // A Ref rather than a raw pointer, so the summary can tell that the object has been destroyed.
  const engine::Ref<framework_test::EventBusConfigModule> owner;
  template <class V>
  static void VisitMembers(V&& v) {
    v.Field("owner", &OwnerEvent::owner);
  }
};

TEST(EventRecordsTest, ObjectReferenceReadsAsNameAndTypeOrEmptyOnceDestroyed) {
  auto config = std::make_unique<framework_test::EventBusConfigModule>();
  config->SetName("BusConfig");
  OwnerEvent e{config.get()};
  EXPECT_EQ(ToObjectSummaryString(e), "owner: BusConfig (EventBusConfigModule)\n");
  // Destroys the module while the record still refers to it; the summary must then come out blank
  // rather than read the dead object.
  config.reset();
  EXPECT_EQ(ToObjectSummaryString(e), "owner: \n");
}

// CurrentLevel comes from the hook, not from the record being printed: the record holds 0 and 1,
// while the hook supplies 2 and 5. The nested record is written on one line in braces and leaves
// out its own CurrentLevel.
TEST(EventRecordsTest, CurrentLevelIsEvaluatedThroughTheRunsLevelHookWhenTheSummaryIsMade) {
  std::string summary;
  {
    // The hook belongs to the running engine, so the engine must exist before the hook is set.
    // Leaving this block ends the run, and CurrentLevel() has no value afterwards.
    engine::Engine run;
    LevelStartEvent::SetCurrentLevelSource([] { return LevelStartEvent(2, 5); });
    summary = ToObjectSummaryString(LevelStartEvent(0, 1));
  }
  EXPECT_EQ(
      summary,
      "CurrentLevel: LevelStartEvent { LevelIndex: 2, VirtualIndex: 5 }\nLevelIndex: 0\nVirtualIndex: 1\n");
  EXPECT_FALSE(LevelStartEvent::CurrentLevel().has_value());
  engine::Engine next;  // a new run starts without the last one's hook
  EXPECT_FALSE(LevelStartEvent::CurrentLevel().has_value());
}

// Descriptions are taken from the type alone, so no record has to be built. That is what allows
// DebugMenuClosedEvent to be checked here without a menu.
TEST(EventRecordsTest, DescriptionsKeepDeclarationOrderAndKinds) {
  using K = MemberKind;
  EXPECT_EQ(DescribeMembers<LevelStartEvent>(),
            (std::vector<MemberInfo>{
                {K::StaticProperty, "CurrentLevel"}, {K::Field, "LevelIndex"}, {K::Field, "VirtualIndex"}}));
  EXPECT_EQ(DescribeMembers<AdReadyEvent>(),
            (std::vector<MemberInfo>{
                {K::StaticField, "INT_AD"}, {K::StaticField, "REWARDED_AD"}, {K::Field, "adType"}}));
  EXPECT_EQ(DescribeMembers<RewardedRequestedEvent>(),
            (std::vector<MemberInfo>{{K::StaticField, "RW_OK"},
                                     {K::StaticField, "RW_NO_LOADED_AD"},
                                     {K::StaticField, "RW_FAILED_TO_LOAD"},
                                     {K::StaticField, "RW_FAILED_TO_DISPLAY"},
                                     {K::Field, "onRewardedWatched"},
                                     {K::Field, "onRewardedCanceled"},
                                     {K::Field, "onRewardedFailed"}}));
  EXPECT_EQ(DescribeMembers<LevelLoadStartedEvent>().size(), 5u);
  EXPECT_EQ(DescribeMembers<DebugMenuClosedEvent>(), (std::vector<MemberInfo>{{K::Field, "DebugMenu"}}));
}

// Leaving out the score gives 0, while LevelStartAnalyticsEvent takes it as its second argument.
// Parameter names and values that were not given are absent, which is not the same as an empty
// list. The level name follows the second argument, the index after loading: 12 gives "Level_12".
TEST(EventRecordsTest, RecordsKeepTheirConstructorDefaults) {
  EXPECT_EQ(LevelCompleteAnalyticsEvent(4).score, 0);
  EXPECT_EQ(LevelFailedAnalyticsEvent(4).score, 0);
  EXPECT_EQ(LevelStartAnalyticsEvent(4, 9).score, 9);
  EXPECT_EQ(LevelCompletedEvent(1, 1, false).Score(), 0);
  EXPECT_FALSE(CustomAnalyticsEvent("t").paramNames.has_value());
  EXPECT_FALSE(CustomAnalyticsEvent("t").parameters.has_value());
  EXPECT_EQ(LevelLoadCompletedEvent(0, 12, true, 0, 0).CurrentLevelNameAfterLoad(), "Level_12");
}

// A separate suite, because GoogleTest does not let TEST and TEST_F share one suite name, and this
// test needs the fixture to register a configuration.
class EventRecordsOnTheBusTest : public framework_test::FrameworkTest {};

// Every record of the framework's vocabulary travels on its own bus with the full emission entry. (The debug
// menu records need the menu class and are only described above.)
TEST_F(EventRecordsOnTheBusTest, EveryRecordEmitsWithItsSummary) {
  RegisterBusConfig(R"({"LogArguments": true})");
  engine::ScopedLogCapture log;
  // The parameter is taken by value, so E is the plain record type and selects that record's bus.
  auto emit = [&](auto e) {
    using E = decltype(e);
    EventBus::EventBus<E>::Emit(nullptr, e);
    // Guards back() against an empty list. A failed ASSERT leaves only this lambda, so the
    // remaining records are still emitted.
    ASSERT_FALSE(log->Entries().empty());
    EXPECT_EQ(log->Entries().back().text, std::string(EventBus::EventBus<E>::TypeName) +
                                              ": Emitting to 0 listeners\n" + ToObjectSummaryString(e) +
                                              "\n");
  };
  // Unpacks the tuple and emits its records from left to right. A new record type goes into this
  // list and raises the count below.
  std::apply([&](auto... e) { (emit(e), ...); },
             std::tuple{AdReadyEvent(0), InterstitialRequestedEvent(nullptr, nullptr),
                        RewardedRequestedEvent(nullptr, nullptr, nullptr), RewardedWatchedEvent("d"),
                        CustomAnalyticsEvent("c"), LevelCompleteAnalyticsEvent(1),
                        LevelFailedAnalyticsEvent(1), LevelStartAnalyticsEvent(1, 2), BonusClaimedEvent(1),
                        LevelStartEvent(0, 0), TutorialCompletedEvent(1),
                        SplashScreenLifetimeEvent(SplashScreenLifetimeStage::BeforeFadeIn),
                        LevelCompletedEvent(0, 0, true), LevelLoadStartedEvent(0, 1, false, 0, 1),
                        LevelLoadCompletedEvent(0, 1, false, 0, 1)});
  // Fifteen records with one entry each; an additional or missing entry would show here even if
  // the last text matched each time.
  EXPECT_EQ(log->Entries().size(), 15u);
}

}  // namespace
