/*
 * Checks the text form of the game's event records and what emitting them leaves in the log.
 * Argument logging is switched on first; then one generic lambda emits a value of each listed type
 * on that type's own bus and compares the newest log entry with the type name and the record's
 * summary.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "framework/core/MemberDescription.h"
#include "framework/core/ObjectSummary.h"
#include "framework/event_bus/EventBus.h"
#include "game/events/GameEvents.h"
#include "game/events/GameFlowEvents.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace {

using namespace Vantro::Keldra::Common;
using Core::DescribeMembers;
using Core::ToObjectSummaryString;
using Vantro::Game::GameStartedEvent;
using Vantro::Game::LoseStateEvent;
using Vantro::Game::WinStateEvent;

TEST(GameEventRecordsTest, SummariesListMembersWithTheirTextForms) {
  EXPECT_EQ(ToObjectSummaryString(ScoreIncreasedEvent(-3)), "scoreIncrease: -3\n");
  EXPECT_EQ(ToObjectSummaryString(WinStateEvent{}), "");
  EXPECT_TRUE(DescribeMembers<FoodEatenEvent>().empty());
}

class GameEventRecordsOnTheBusTest : public framework_test::FrameworkTest {};

// Every record of the game's vocabulary travels on its own bus with the full emission entry.
TEST_F(GameEventRecordsOnTheBusTest, EveryRecordEmitsWithItsSummary) {
  RegisterBusConfig(R"({"LogArguments": true})");
  // Capture starts after the bus is configured, so the count at the end covers the emits alone.
  engine::ScopedLogCapture log;
  auto emit = [&](auto e) {
    using E = decltype(e);
    EventBus::EventBus<E>::Emit(nullptr, e);
    // A failed ASSERT leaves the lambda, which keeps back() from being called on an empty list.
    ASSERT_FALSE(log->Entries().empty());
    EXPECT_EQ(log->Entries().back().text, std::string(EventBus::EventBus<E>::TypeName) +
                                              ": Emitting to 0 listeners\n" + ToObjectSummaryString(e) +
                                              "\n");
  };
  std::apply([&](auto... e) { (emit(e), ...); },
             std::tuple{AutoFastDigestionEvent{}, DigestingSpeedUpgradeEvent{}, DigestionSpeedUpEvent{},
                        EnzymeScoreIncreaserUpgradeEvent{}, FoodEatenEvent{}, FoodSpawningSpeedUpgradeEvent{},
                        ScoreIncreasedEvent(1), SmallBowelFinishedEvent{}, ThickBowelFinishedEvent{},
                        GameStartedEvent{}, LoseStateEvent{}, WinStateEvent{}});
  // One entry per record: an extra line logged before the expected one would slip past the check
  // of the last entry but not past this one.
  EXPECT_EQ(log->Entries().size(), 12u);
}

}  // namespace
