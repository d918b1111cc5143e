// Counts heap allocations made while a flag is set, by replacing the global allocation functions
// for the whole framework_tests program. They forward to malloc/free, which the sanitizers watch.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "framework/event_bus/EventBus.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace {
// Both start from constant values, so an operator new that runs during another file's static
// initialisation already finds them valid. Counting is off until a test asks for it, which keeps
// gtest's and the fixture's own allocations out.
std::atomic<bool> g_countAllocations{false};
std::atomic<size_t> g_allocations{0};

// The four replaced forms of new come through here, so an array or nothrow allocation counts like
// a plain one. The count goes up before malloc is tried, so a failed attempt is counted too.
void* CountedAllocate(size_t size) {
  if (g_countAllocations.load(std::memory_order_relaxed))
    g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like running out of memory, while operator new has
  // to return a non-null pointer for size 0. Asking for 1 byte avoids that.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(size_t size) {
  return CountedAllocate(size);
}
void* operator new[](size_t size) {
  return CountedAllocate(size);
}
// This form reports failure by returning null. The bad_alloc has to be caught here, because an
// exception leaving a noexcept function ends the program.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAllocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAllocate(size);
  } catch (...) {
    return nullptr;
  }
}
// The memory comes from malloc, so each form of delete must hand it to free, which also accepts
// null.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace {

using framework_test::FrameworkTest;
using Vantro::Keldra::Common::EventBus::EventBus;
using Vantro::Keldra::Common::EventBus::EventListener;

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

// Allocations made by `emit` with counting switched on.
template <typename F>
size_t AllocationsDuring(F&& emit) {
  // Zeroed before the flag goes up and read after it comes down, so the result covers the time of
  // `emit` alone.
  g_allocations = 0;
  g_countAllocations = true;
  emit();
  g_countAllocations = false;
  return g_allocations;
}

class EventBusAllocationTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    EventBus<TickEvent>::Listeners.clear();
  }
  void TearDown() override {
    // The counters the listeners are bound to are locals of the test body and are gone by now, so
    // the listeners must not stay in the static list.
    EventBus<TickEvent>::Listeners.clear();
    FrameworkTest::TearDown();
  }
};

TEST_F(EventBusAllocationTest, EmissionWithLogEmitOffAllocatesNothing) {
  Counter a, b, c;
  RegisterBusConfig(R"({"LogEmit": false, "LogArguments": true})");
  for (Counter* counter : {&a, &b, &c})
    EventBus<TickEvent>::AddListener(EventListener<TickEvent>::Bind<&Counter::OnTick>(counter));

  EXPECT_EQ(AllocationsDuring([] { EventBus<TickEvent>::Emit(nullptr, TickEvent{2}); }), 0u);
  // Three listeners add 2 each, 2 + 2 + 2 = 6, so the zero above does not come from an emission
  // that reached nobody.
  EXPECT_EQ(a.sum + b.sum + c.sum, 6);
}

TEST_F(EventBusAllocationTest, TheCounterSeesTheLogEntryOfAnEmission) {
  // The same emission with logging on builds its entry on the heap: the counter is not blind.
  Counter a;
  RegisterBusConfig(R"({"LogEmit": true, "LogArguments": true})");
  EventBus<TickEvent>::AddListener(EventListener<TickEvent>::Bind<&Counter::OnTick>(&a));
  EXPECT_GT(AllocationsDuring([] { EventBus<TickEvent>::Emit(nullptr, TickEvent{1}); }), 0u);
}

}  // namespace
