/*
 * Steps coroutines and delayed calls through simulated frames and checks when they advance and
 * what ends them. A host component appends to an event list as its routines pass their waits, so
 * the tests read progress from that list after moving time by hand, and the scheduler's running
 * count shows whether a routine is really gone.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/TypeRegistry.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Host : public MonoBehaviour {
 public:
  std::vector<std::string> events;
  bool flag = false;
  void Ping() { events.push_back("Ping@" + std::to_string(Time::FrameCount())); }
  // Makes Ping reachable by its string name, which Invoke depends on.
  static void DescribeFields(Fields<Host>& f) { f.Method("Ping", &Host::Ping); }

  Coroutine Timed() {
    events.push_back("begin");
    co_await WaitForSeconds{1.0f};
    events.push_back("after 1s scaled");
    co_await WaitForSecondsRealtime{1.0f};
    events.push_back("after 1s real");
    co_await WaitUntil{[this] { return flag; }};
    events.push_back("flag");
    co_await NextFrame{};
    events.push_back("next frame");
  }
  Coroutine Forever() {
    for (;;) {
      events.push_back("tick");
      co_await NextFrame{};
    }
  }
  Coroutine Failing() {
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
  }
};

class RoutineTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TypeRegistry::Register<Host, MonoBehaviour>("RoutineHost");
    host = GameObject::Create("host")->AddComponent<Host>();
  }
  Host* host = nullptr;
};

TEST_F(RoutineTest, WaitsFollowScaledRealAndConditionClocks) {
  Time::SetTimeScale(2.0f);
  host->StartCoroutine(host->Timed());
  EXPECT_EQ(host->events, (std::vector<std::string>{"begin"})) << "runs synchronously to its first wait";
  Frames(1, 0.25f);  // 0.5 s scaled
  EXPECT_EQ(host->events.size(), 1u);
  Frames(1, 0.25f);  // 1.0 s scaled
  EXPECT_EQ(host->events.back(), "after 1s scaled");
  // The realtime wait began in the previous frame and ignores the doubled time scale, so it needs
  // four frames of 0.25 s; these three fall short.
  Frames(3, 0.25f);  // 0.75 s real
  EXPECT_EQ(host->events.back(), "after 1s scaled");
  Frames(1, 0.25f);
  EXPECT_EQ(host->events.back(), "after 1s real");
  Frames(3);
  EXPECT_EQ(host->events.back(), "after 1s real");
  host->flag = true;
  Frames(1);
  EXPECT_EQ(host->events.back(), "flag");
  Frames(1);
  EXPECT_EQ(host->events.back(), "next frame");
  EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopDeactivationAndDestructionEndRoutines) {
  CoroutineHandle h = host->StartCoroutine(host->Forever());
  Frames(2);
  // One tick from the start itself and one from each of the two frames.
  EXPECT_EQ(host->events.size(), 3u);
  host->StopCoroutine(h);
  Frames(2);
  EXPECT_EQ(host->events.size(), 3u);

  host->StartCoroutine(host->Forever());
  host->gameObject()->SetActive(false);
  Frames(2);
  // Starting adds the fourth tick before the deactivation; none follows in the two frames.
  EXPECT_EQ(host->events.size(), 4u);
  EXPECT_EQ(engine->Routines().RunningCount(), 0u);

  host->gameObject()->SetActive(true);
  host->StartCoroutine(host->Forever());
  DestroyImmediate(host->gameObject());
  // The host is destroyed by now, so only the scheduler may be consulted from here on.
  Frames(2);
  EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithALogLine) {
  host->StartCoroutine(host->Failing());
  // The start runs to the wait, and the first frame resumes into the throw.
  Frames(2);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "routine failed"));
  EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, InvokeCallsARegisteredMethodByNameAfterItsDelay) {
  host->Invoke("Ping", 1.0f);
  EXPECT_TRUE(host->IsInvoking("Ping"));
  Frames(3, 0.4f);  // 0.4, 0.8, 1.2
  // The 1 s delay is first passed in the third frame, at 1.2 s, hence frame number 3.
  EXPECT_EQ(host->events, (std::vector<std::string>{"Ping@3"}));
  EXPECT_FALSE(host->IsInvoking("Ping"));
  host->Invoke("NoSuchMethod", 0);
  Frames(1);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "NoSuchMethod"));
}

}  // namespace
