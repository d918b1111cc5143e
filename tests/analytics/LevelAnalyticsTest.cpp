/*
 * Drives the level analytics integration through the static event buses and checks what it sends
 * to a scripted analytics service and to the log. A test starts levels, puts an older listener on
 * both buses, creates the integration and then emits start or end events. Because the older
 * listener is called last, its counters show whether the integration let an event pass on. The
 * later tests take away the level, the database or the locator, and finally the integration
 * itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsTypes.h"
#include "analytics/integrations/FirebaseAnalyticsIntegration.h"
#include "sdk/Services.h"
#include "sdk/services/ScriptedAnalytics.h"
#include "tests/levels/LevelTestSupport.h"

namespace {

using level_test::EventBus;
using level_test::EventListener;
using level_test::LevelCompletedEvent;
using level_test::LevelServiceLocator;
using level_test::N;
using sdk::AnalyticsParameter;
using Vantro::Keldra::Common::LevelStartEvent;
using WaveloSDK::FirebaseAnalyticsIntegration;

// A listener added before the integration, as the game screen's is: the bus calls it after the
// integration's, so it misses the event whenever the integration's listener raises.
struct OlderListener {
  int starts = 0;
  int ends = 0;
  void OnStart(engine::Object*, LevelStartEvent) { ++starts; }
  void OnEnd(engine::Object*, LevelCompletedEvent) { ++ends; }
  // Both listeners are bound to this object by pointer, so it has to stay alive for as long as
  // events are emitted on these buses.
  void Listen() {
    EventBus<LevelStartEvent>::AddListener(
        EventListener<LevelStartEvent>::Bind<&OlderListener::OnStart>(this));
    EventBus<LevelCompletedEvent>::AddListener(
        EventListener<LevelCompletedEvent>::Bind<&OlderListener::OnEnd>(this));
  }
};

class LevelAnalyticsTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    WaveloSDK::RegisterAnalyticsTypes();
    // The scripted service is installed before any test creates the integration, so that whatever
    // the integration reports ends up in `analytics->events`.
    sdk::Services::SetAnalytics(analytics);
    // The listener list is static and outlives a fixture. Starting from an empty one keeps the
    // counts of a test down to its own listeners.
    EventBus<LevelStartEvent>::Listeners.clear();
  }
  void TearDown() override {
    sdk::Services::Reset();
    // Cleared while `older` still exists: the static list would otherwise keep a listener bound to
    // a member of a destroyed fixture.
    EventBus<LevelStartEvent>::Listeners.clear();
    LevelTest::TearDown();
  }
  // Three levels, LevelA, LevelB, LevelA; an older listener on both buses; then the integration.
  FirebaseAnalyticsIntegration* Start(bool withLevels = true) {
    // Three levels make 0 to 2 the valid indexes, the range that the warnings further down quote.
    // With false, the caller has to have bootstrapped something itself.
    if (withLevels) StartPrefabLevels({N, N, N});
    older.Listen();
    return engine::GameObject::Create("FirebaseAnalyticsIntegration")
        ->AddComponent<FirebaseAnalyticsIntegration>();
  }
  static void EmitStart(int levelIndex) {
    EventBus<LevelStartEvent>::Emit(nullptr, LevelStartEvent(levelIndex, 0));
  }
  static void EmitEnd(int levelIndex, bool success) {
    // The 7 and the 12 are fixed values that no test looks for: the expected `level_end`
    // parameters hold only the number, the name and the success text.
    EventBus<LevelCompletedEvent>::Emit(nullptr, LevelCompletedEvent(levelIndex, 7, success, 12));
  }

  std::shared_ptr<sdk::ScriptedAnalytics> analytics = std::make_shared<sdk::ScriptedAnalytics>();
  OlderListener older;
};

// Events carry an index from zero and reports a number from one: index 0 becomes level 1 with
// LevelA, index 1 becomes level 2 with LevelB. Comparing whole vectors also fixes the order of the
// parameters and rules out extra ones.
TEST_F(LevelAnalyticsTest, ALevelStartIsReportedWithItsNumberAndNameAndLogged) {
  Start();
  EmitStart(0);
  EmitStart(1);
  ASSERT_EQ(analytics->events.size(), 2u);
  EXPECT_EQ(analytics->events[0].name, "level_start");
  EXPECT_EQ(analytics->events[0].parameters,
            (std::vector<AnalyticsParameter>{{"level", int64_t{1}}, {"level_name", "LevelA"}}));
  EXPECT_EQ(analytics->events[1].parameters,
            (std::vector<AnalyticsParameter>{{"level", int64_t{2}}, {"level_name", "LevelB"}}));
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Info,
                            "FirebaseAnalyticsIntegration level_start event, level:1, levelName:LevelA"));
  EXPECT_TRUE(log->Contains("FirebaseAnalyticsIntegration level_start event, level:2, levelName:LevelB"));
  // Two starts heard here mean that the integration's listener, called first, returned normally
  // both times.
  EXPECT_EQ(older.starts, 2);
}

struct EndCase {
  std::string name;
  int levelIndex;
  bool success;
  std::string levelName;
  // Expected as text, "True" or "False" with a capital, since the parameter is a string and not a
  // boolean.
  std::string isSuccess;
  std::string line;
  // GoogleTest finds this by name lookup and prints the case's name in a failure, where it would
  // otherwise dump the bytes of the struct.
  friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class LevelEndTest : public LevelAnalyticsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LevelEndTest, ALevelEndCarriesIsSuccessAsTextAndIsLogged) {
  const EndCase& c = GetParam();
  Start();
  EmitEnd(c.levelIndex, c.success);
  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(analytics->events[0].name, "level_end");
  // The one is added in int before widening, which is enough for the indexes 1 and 2 used here.
  // The cases for unknown levels widen first because they go up to the largest int.
  EXPECT_EQ(
      analytics->events[0].parameters,
      (std::vector<AnalyticsParameter>{
          {"level", int64_t{c.levelIndex + 1}}, {"level_name", c.levelName}, {"is_success", c.isSuccess}}));
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Info, c.line)) << c.line;
  EXPECT_EQ(older.ends, 1);
}

// Index 2 is the second LevelA, so its report shares a name with level 1 and differs by its
// number, 3. The last argument turns the case names into test names, which must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Ends, LevelEndTest,
    ::testing::Values(
        EndCase{"Success", 1, true, "LevelB", "True",
                "FirebaseAnalyticsIntegration level_end event, level:2, levelName:LevelB, success:True"},
        EndCase{"Failure", 2, false, "LevelA", "False",
                "FirebaseAnalyticsIntegration level_end event, level:3, levelName:LevelA, success:False"}),
    [](const auto& info) { return info.param.name; });

// A level event the active database cannot name must not raise into the game flow: the older
// listeners still hear it, and it is reported with an empty name and a warning.
struct UnknownLevelCase {
  std::string name;
  bool withLevels;
  int levelIndex;
  std::string warning;
  friend void PrintTo(const UnknownLevelCase& c, std::ostream* os) { *os << c.name; }
};

class UnknownLevelTest : public LevelAnalyticsTest, public ::testing::WithParamInterface<UnknownLevelCase> {};

TEST_P(UnknownLevelTest, IsReportedWithoutANameAndEveryOtherListenerStillHearsIt) {
  const UnknownLevelCase& c = GetParam();
  // Has to come before Start, which with false sets up no levels and goes straight to adding the
  // listeners.
  if (!c.withLevels) Bootstrap({});  // the bus and the locator, but no level modules
  Start(c.withLevels);
  EXPECT_NO_THROW(EmitStart(c.levelIndex));
  EXPECT_NO_THROW(EmitEnd(c.levelIndex, true));
  EXPECT_EQ(older.starts, 1);
  EXPECT_EQ(older.ends, 1);
  ASSERT_EQ(analytics->events.size(), 2u);
  // Widened before the addition: 2147483647 + 1 would overflow an int, but gives 2147483648 here.
  // Index -1 gives level 0, so the number is reported as computed and not clamped to the valid
  // range.
  EXPECT_EQ(analytics->events[0].parameters,
            (std::vector<AnalyticsParameter>{{"level", int64_t{c.levelIndex} + 1}, {"level_name", ""}}));
  // In `level_end`, position 0 is the number, 1 the name and 2 the success text. An unknown name
  // leaves the other parameters in place.
  EXPECT_EQ(analytics->events[1].parameters[1], (AnalyticsParameter{"level_name", ""}));
  EXPECT_EQ(analytics->events[1].parameters[2], (AnalyticsParameter{"is_success", "True"}));
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Warning, c.warning)) << c.warning;
  // The text stops right after `levelName:`, so this checks only the number in the log line. That
  // the name is empty is checked on the parameters above.
  EXPECT_TRUE(
      log->Contains(fmt::format("level_start event, level:{}, levelName:", int64_t{c.levelIndex} + 1)));
}

// With three levels, 3 is the first index past the end and -1 the last one before the start. The
// largest int tests the addition as well as the range. Without a database there is no range to
// quote, hence the different warning.
INSTANTIATE_TEST_SUITE_P(
    Levels, UnknownLevelTest,
    ::testing::Values(
        UnknownLevelCase{"PastTheEnd", true, 3, "level index 3 is outside the active level database (0..2)"},
        UnknownLevelCase{"Negative", true, -1, "level index -1 is outside the active level database (0..2)"},
        UnknownLevelCase{"LargestIndex", true, 2147483647,
                         "level index 2147483647 is outside the active level database (0..2)"},
        UnknownLevelCase{"NoDatabase", false, 0, "has no active level database to name level index 0"}),
    [](const auto& info) { return info.param.name; });

TEST_F(LevelAnalyticsTest, NoLocatorAtAllIsReportedWithoutANameToo) {
  EventBus<LevelStartEvent>::Listeners.clear();
  Bootstrap({});
  // Done after Bootstrap, which leaves a locator behind even with no modules. This is one step
  // further than the NoDatabase case: there the locator exists but has no database to offer.
  LevelServiceLocator::ResetInstanceForTests();
  Start(false);
  EXPECT_NO_THROW(EmitStart(0));
  EXPECT_EQ(older.starts, 1);
  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(analytics->events[0].parameters[1], (AnalyticsParameter{"level_name", ""}));
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Warning, "no level database to name level index 0"));
}

// Two events after enabling again, and not four, show that disabling removed the listeners and
// enabling added one for each bus. The count staying at two after the destruction shows that they
// are removed then too.
TEST_F(LevelAnalyticsTest, OnlyAnEnabledIntegrationReportsAndEnablingAgainListensOnce) {
  FirebaseAnalyticsIntegration* integration = Start();
  integration->SetEnabled(false);
  EmitStart(0);
  EmitEnd(0, true);
  EXPECT_TRUE(analytics->events.empty());
  integration->SetEnabled(true);
  EmitStart(0);
  EmitEnd(0, true);
  ASSERT_EQ(analytics->events.size(), 2u);
  // The immediate form is used because no frame runs between here and the next emit.
  engine::DestroyImmediate(integration->gameObject());
  EmitStart(0);
  EXPECT_EQ(analytics->events.size(), 2u);
}

}  // namespace
