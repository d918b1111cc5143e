/*
 * Checks how the engine's clock turns frame durations into scaled, unscaled and real time. Tests
 * set a scale or a real clock, call Time::BeginFrame() by hand and read the static Time getters,
 * so the order of these calls decides each result. Frame time is the sum of the durations passed
 * in, while real time comes from a replaceable clock unless frames are told to drive it. Bad input
 * has to leave the clock usable and log a warning.
 */
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/log/Log.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Each test runs on a new engine's clock, with real time read from the real clock.
class TimeTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { NewEngine(); }
  // Also called in the middle of a test to replace the running engine and show what a new clock
  // starts with.
  void NewEngine() {
    EngineOptions options;
    options.realTimeFromFrames = false;
    MakeEngine(std::move(options));
  }
};

TEST_F(TimeTest, FramesAccumulateScaledAndUnscaledTime) {
  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);

  // One step with its inputs and the totals expected after it. The second row gives 2.0 * 0.25 =
  // 0.5 of scaled time, so game time goes from 0.5 to 1.0 and unscaled time from 0.5 to 0.75.
  struct Frame {
    float scale, unscaledDt;
    float deltaTime;
    double time, unscaledTime;
  };
  const Frame frames[] = {
      {1.0f, 0.5f, 0.5f, 0.5, 0.5},
      {2.0f, 0.25f, 0.5f, 1.0, 0.75},
      {0.0f, 1.0f, 0.0f, 1.0, 1.75},  // paused: game time stands still, unscaled time runs on
      {0.5f, 0.5f, 0.25f, 1.25, 2.25},
  };
  int64_t count = 0;
  for (const Frame& f : frames) {
    Time::SetTimeScale(f.scale);
    Time::BeginFrame(f.unscaledDt);
    ++count;
    EXPECT_EQ(Time::FrameCount(), count);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), f.unscaledDt) << "frame " << count;
    EXPECT_FLOAT_EQ(Time::DeltaTime(), f.deltaTime) << "frame " << count;
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), f.time) << "frame " << count;
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), f.unscaledTime) << "frame " << count;
  }
}

TEST_F(TimeTest, TimeScaleChangeAppliesFromTheNextFrame) {
  Time::BeginFrame(0.1f);
  // The frame already begun keeps its 0.1; the next one gets 0.1 * 3 = 0.3.
  Time::SetTimeScale(3.0f);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
  Time::BeginFrame(0.1f);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.3f);
}

TEST_F(TimeTest, InvalidTimeScaleIsRefusedWithAWarning) {
  // A value other than the starting 1 shows that a refused scale keeps the current one and does
  // not reset it.
  Time::SetTimeScale(0.5f);
  for (float bad :
       {-1.0f, -0.0001f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    // A new capture for each value, so a warning from an earlier pass cannot satisfy the check.
    ScopedLogCapture log;
    Time::SetTimeScale(bad);
    EXPECT_EQ(Time::TimeScale(), 0.5f) << bad;
    EXPECT_TRUE(log->Contains(LogSeverity::Warning, "Time: time scale must be zero or positive")) << bad;
  }
}

TEST_F(TimeTest, InvalidFrameDurationCountsAsZero) {
  // Gives the total a value of 1.0 that the bad frames must leave unchanged.
  Time::BeginFrame(1.0f);
  for (float bad : {-0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    ScopedLogCapture log;
    Time::BeginFrame(bad);
    EXPECT_EQ(Time::DeltaTime(), 0.0f) << bad;
    EXPECT_EQ(Time::UnscaledDeltaTime(), 0.0f) << bad;
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), 1.0) << bad;
    EXPECT_TRUE(log->Contains(LogSeverity::Warning, "Time: frame duration")) << bad;
  }
  // The three refused durations still count as frames: 1 + 3.
  EXPECT_EQ(Time::FrameCount(), 4);
}

TEST_F(TimeTest, RealTimeComesFromTheManualClockOnly) {
  // The test keeps its own reference so that it can move the clock after handing it over.
  auto clock = std::make_shared<ManualRealClock>(10.0);
  Time::SetRealClock(clock);
  EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 10.0);

  Time::BeginFrame(5.0f);  // frames do not move the real clock
  EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 10.0);
  clock->Advance(2.5);
  EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 12.5);
  clock->Advance(-4.0);  // real time never runs backwards
  EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 12.5);
}

TEST_F(TimeTest, FixedRealTimeAdvancesByEachFramesUnscaledDuration) {
  auto clock = std::make_shared<ManualRealClock>(3.0);
  Time::SetRealClock(clock);
  Time::SetFixedRealTimeFromFrames(true);
  EXPECT_TRUE(Time::FixedRealTimeFromFrames());
  EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 3.0);

  Time::SetTimeScale(0.0f);  // the time scale does not slow real time
  Time::BeginFrame(0.5f);
  Time::BeginFrame(0.25f);
  clock->Advance(100.0);  // ignored while frames drive real time
  EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 3.75);

  // Back on the clock the reading is 3 + 100; the 0.75 s added by frames is not carried over.
  Time::SetFixedRealTimeFromFrames(false);
  EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 103.0);
}

TEST_F(TimeTest, SteadyClockStartsNearZeroAndNeverGoesBack) {
  SteadyRealClock clock;
  double first = clock.Now();
  EXPECT_GE(first, 0.0);
  // A generous bound, so a slow machine does not fail the test.
  EXPECT_LT(first, 60.0);
  EXPECT_GE(clock.Now(), first);
}

TEST_F(TimeTest, NullClockFallsBackToASteadyClock) {
  // Set far above the bound first, so keeping the old clock after the null would fail the check.
  Time::SetRealClock(std::make_shared<ManualRealClock>(1000.0));
  Time::SetRealClock(nullptr);
  EXPECT_LT(Time::RealtimeSinceStartup(), 60.0);
}

TEST_F(TimeTest, ANewEngineStartsFromTheStartingClock) {
  // Moves the scale, the counters and the real-time mode off their starting values, so anything
  // carried into the next engine shows.
  Time::SetTimeScale(4.0f);
  Time::BeginFrame(1.0f);
  Time::SetFixedRealTimeFromFrames(true);
  NewEngine();
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_EQ(Time::TimeSinceStart(), 0.0);
  EXPECT_EQ(Time::UnscaledTime(), 0.0);
  EXPECT_FALSE(Time::FixedRealTimeFromFrames());
}

}  // namespace
}  // namespace engine
