/*
 * Runs two coroutines on separate objects and checks that an exception thrown by one's wait
 * condition ends that coroutine with an error log, while the other still advances each frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Waiter : public MonoBehaviour {
 public:
  int resumed = 0;
  Coroutine WaitOnBrokenCondition() {
    co_await WaitUntil{
        []() -> bool { throw MissingReferenceError("The object of this reference has been destroyed"); }};
    // Stays out of reach, since the condition throws whenever it is evaluated.
    ++resumed;
  }
  Coroutine EveryFrame() {
    for (;;) {
      ++resumed;
      co_await NextFrame{};
    }
  }
};

class RoutineFailureTest : public testsupport::EngineTest {};

TEST_F(RoutineFailureTest, AThrowingWaitConditionEndsOnlyItsRoutine) {
  auto* broken = GameObject::Create("broken")->AddComponent<Waiter>();
  auto* healthy = GameObject::Create("healthy")->AddComponent<Waiter>();
  broken->StartCoroutine(broken->WaitOnBrokenCondition());
  healthy->StartCoroutine(healthy->EveryFrame());
  ASSERT_NO_THROW(Frames(3));
  EXPECT_EQ(broken->resumed, 0);
  // One count from the synchronous start plus one for each of the three frames gives 4.
  EXPECT_EQ(healthy->resumed, 4) << "the other routine keeps running frame after frame";
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "has been destroyed"));
  EXPECT_EQ(engine->Routines().RunningCount(), 1u);
}

}  // namespace
