// An emission with its log entry switched off allocates nothing.
#include <gtest/gtest.h>

#include "framework/event_bus/EventBus.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace {

using framework_test::FrameworkTest;
using Vantro::Keldra::Common::EventBus::EventBus;
using Vantro::Keldra::Common::EventBus::EventListener;

// VisitMembers gives a visitor each field's name and member pointer; a field added to the struct
// is not visited until it is listed there too.
struct TickEvent {
  int frame;
  template <class V>
  static void VisitMembers(V&& v) {
    v.Field("frame", &TickEvent::frame);
  }
};

struct Counter {
  int sum = 0;
  void OnTick(engine::Object*, TickEvent e) { sum += e.frame; }
};

using testsupport::AllocationsDuring;

class EventBusAllocationTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The list is static and shared by the tests using this event type, so each starts by emptying
    // it.
    EventBus<TickEvent>::Listeners.clear();
  }
  void TearDown() override {
    EventBus<TickEvent>::Listeners.clear();
    FrameworkTest::TearDown();
  }
};

TEST_F(EventBusAllocationTest, EmissionWithLogEmitOffAllocatesNothing) {
  Counter a, b, c;
  // LogArguments stays on to show that switching LogEmit off is enough by itself.
  RegisterBusConfig(R"({"LogEmit": false, "LogArguments": true})");
  for (Counter* counter : {&a, &b, &c})
    EventBus<TickEvent>::AddListener(EventListener<TickEvent>::Bind<&Counter::OnTick>(counter));

  // Registration and adding listeners happen before the measured call, so whatever they allocate
  // is not counted.
  EXPECT_EQ(AllocationsDuring([] { EventBus<TickEvent>::Emit(nullptr, TickEvent{2}); }), 0u);
  EXPECT_EQ(a.sum + b.sum + c.sum, 6);
}

TEST_F(EventBusAllocationTest, TheCounterSeesTheLogEntryOfAnEmission) {
  // The same emission with logging on builds its entry on the heap: the counter is not blind.
  Counter a;
  RegisterBusConfig(R"({"LogEmit": true, "LogArguments": true})");
  EventBus<TickEvent>::AddListener(EventListener<TickEvent>::Bind<&Counter::OnTick>(&a));
  // Only more than zero is asked for, as the exact number depends on how the standard library
  // allocates.
  EXPECT_GT(AllocationsDuring([] { EventBus<TickEvent>::Emit(nullptr, TickEvent{1}); }), 0u);
}

}  // namespace
