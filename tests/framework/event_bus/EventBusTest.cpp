/*
 * Checks the per-type event bus: the order of delivery, list changes and nested emissions while
 * one is running, exceptions, configuration and log entries. Test receivers are bound into
 * listeners that go on a static list per event type, and their calls end up as strings in one
 * shared vector that the tests compare in full. Adding, removing and emitting all need a
 * registered EventBusConfigModule, so most tests register one first. The fixture empties the
 * static lists around a test, because their entries point at receivers that live on the test's
 * stack.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/AdEvents.h"
#include "framework/events/LevelEvents.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace Vantro::Game {
// A member-less record shaped like the game's own; the framework's tests do not see the game.
struct WinStateEvent {
  template <class V>
  static void VisitMembers(V&&) {}
};
}  // namespace Vantro::Game

namespace {

using Vantro::Game::WinStateEvent;

using framework_test::EventBusConfigModule;
using framework_test::FrameworkTest;
using Vantro::Keldra::Common::AdReadyEvent;
using Vantro::Keldra::Common::LevelStartEvent;
using Vantro::Keldra::Common::Core::KeldraCommonException;
using Vantro::Keldra::Common::EventBus::EventBus;
using Vantro::Keldra::Common::EventBus::EventListener;

// The number tells emissions apart in the call log: "A:1" and "A:2" come from two different Emit
// calls.
struct PingEvent {
  int value;
  template <class V>
  static void VisitMembers(V&& v) {
    v.Field("value", &PingEvent::value);
  }
};
// A second event type has a bus and a listener list of its own, which lets a ping handler emit
// pongs without reaching the ping listeners.
struct PongEvent {
  template <class V>
  static void VisitMembers(V&&) {}
};

using PingBus = EventBus<PingEvent>;
using PongBus = EventBus<PongEvent>;

// A receiver that writes "{name}:{value}" into a shared call log and then runs its `onPing`.
struct Recorder {
  std::string name;
  // Not owned. OnPing and OnPong dereference it unchecked, so it may be null only where no handler
  // runs, as in EventListenerTest.
  std::vector<std::string>* calls;
  // Runs after the entry is written, so the recorder's own entry comes before anything a nested
  // emission adds.
  std::function<void(Recorder&)> onPing;

  void OnPing(engine::Object*, PingEvent e) {
    calls->push_back(name + ":" + std::to_string(e.value));
    if (onPing) onPing(*this);
  }
  void OnPong(engine::Object*, PongEvent) { calls->push_back(name + ":pong"); }
  // Binds this object's address, so the recorder must stay where it is while it is listed. Two
  // calls on the same recorder give equal listeners, which is how a later RemoveListener finds the
  // entry.
  [[nodiscard]] EventListener<PingEvent> Listener() {
    return EventListener<PingEvent>::Bind<&Recorder::OnPing>(this);
  }
};

// A free function has no receiver to carry a log pointer, so it goes through this global. SetUp
// must have set it before FreePing runs.
std::vector<std::string>* g_freeCalls = nullptr;
void FreePing(engine::Object*, PingEvent e) {
  g_freeCalls->push_back("free:" + std::to_string(e.value));
}

// Listener lists are static and outlive a test, so they are emptied at both ends. A test that adds
// listeners to a further bus needs that bus cleared here too.
class EventBusTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    PingBus::Listeners.clear();
    PongBus::Listeners.clear();
    EventBus<WinStateEvent>::Listeners.clear();
    EventBus<AdReadyEvent>::Listeners.clear();
    g_freeCalls = &calls;
  }
  void TearDown() override {
    // The receivers were locals of the test body and are gone by now, so the entries may be
    // dropped but no longer called.
    PingBus::Listeners.clear();
    PongBus::Listeners.clear();
    EventBus<WinStateEvent>::Listeners.clear();
    EventBus<AdReadyEvent>::Listeners.clear();
    FrameworkTest::TearDown();
  }

  // Returned by value, so take Listener() from the variable that receives it. The empty third
  // member means no extra action.
  Recorder Make(std::string name) { return Recorder{std::move(name), &calls, {}}; }

  std::vector<std::string> calls;
};

// Two listeners are equal when both handler and receiver match; the same handler on a and on b
// differs. A default-constructed listener also differs from one bound to a free function, although
// neither was given a receiver.
TEST(EventListenerTest, EqualWhenSameHandlerAndSameReceiver) {
  Recorder a{"a", nullptr, {}};
  Recorder b{"b", nullptr, {}};
  using L = EventListener<PingEvent>;
  EXPECT_EQ(L::Bind<&Recorder::OnPing>(&a), L::Bind<&Recorder::OnPing>(&a));
  EXPECT_NE(L::Bind<&Recorder::OnPing>(&a), L::Bind<&Recorder::OnPing>(&b));
  EXPECT_EQ(L::Bind<&FreePing>(), L::Bind<&FreePing>());
  EXPECT_NE(L::Bind<&FreePing>(), L::Bind<&Recorder::OnPing>(&a));
  EXPECT_NE(L(), L::Bind<&FreePing>());
  using P = EventListener<PongEvent>;
  EXPECT_EQ(P::Bind<&Recorder::OnPong>(&a), P::Bind<&Recorder::OnPong>(&a));
  static_assert(sizeof(L) == 2 * sizeof(void*), "a listener is a function pointer and a receiver pointer");
}

// The namespace is dropped from both the bus and its event type, whether the event lives in the
// framework's or the game's namespace. Reading the name needs no registered configuration.
TEST_F(EventBusTest, TypeNameIsTheFormattedBusName) {
  EXPECT_EQ(EventBus<LevelStartEvent>::TypeName, "EventBus<LevelStartEvent>");
  EXPECT_EQ(EventBus<WinStateEvent>::TypeName, "EventBus<WinStateEvent>");
}

// Listeners are added as A, B, free, C and called from the end of the list backwards. Free
// functions and bound methods share that one order.
TEST_F(EventBusTest, CallsNewestFirstWithTheSenderAndTheEvent) {
  RegisterBusConfig(R"({"LogEmit": false})");
  Recorder a = Make("A"), b = Make("B"), c = Make("C");
  PingBus::AddListener(a.Listener());
  PingBus::AddListener(b.Listener());
  PingBus::AddListener(EventListener<PingEvent>::Bind<&FreePing>());
  PingBus::AddListener(c.Listener());
  PingBus::Emit(nullptr, PingEvent{5});
  EXPECT_EQ(calls, (std::vector<std::string>{"C:5", "free:5", "B:5", "A:5"}));

  struct SenderProbe {
    engine::Object* seen = nullptr;
    void OnPing(engine::Object* sender, PingEvent) { seen = sender; }
  } probe;
  // Drops the recorders, so the second emission reaches the probe alone.
  PingBus::Listeners.clear();
  PingBus::AddListener(EventListener<PingEvent>::Bind<&SenderProbe::OnPing>(&probe));
  // Serves just as an object whose address can be sent; it is not the registered configuration.
  EventBusConfigModule sender;
  PingBus::Emit(&sender, PingEvent{1});
  EXPECT_EQ(probe.seen, &sender);
}

// The list is [A, B, A]. Removing A takes index 0 and leaves [B, A]; taking the latest match
// instead would leave [A, B], and the delivery order would change.
TEST_F(EventBusTest, DuplicatesAreCalledTwiceAndRemovedEarliestFirst) {
  RegisterBusConfig(R"({"LogEmit": false})");
  Recorder a = Make("A"), b = Make("B");
  PingBus::AddListener(a.Listener());
  PingBus::AddListener(b.Listener());
  PingBus::AddListener(a.Listener());
  PingBus::Emit(nullptr, PingEvent{1});
  EXPECT_EQ(calls, (std::vector<std::string>{"A:1", "B:1", "A:1"}));

  PingBus::RemoveListener(a.Listener());  // a fresh listener for the same handler and receiver
  EXPECT_EQ(PingBus::Listeners, (std::vector{b.Listener(), a.Listener()}));

  Recorder never = Make("never");
  // Removing a listener that was never added raises nothing and leaves the list as it was.
  PingBus::RemoveListener(never.Listener());
  PingBus::RemoveListener(EventListener<PingEvent>::Bind<&FreePing>());
  EXPECT_EQ(PingBus::Listeners, (std::vector{b.Listener(), a.Listener()}));
}

// The emission starts at the last index it finds, 1 for the list [A, adder], and counts down. The
// new entry lands at index 2, above the running index, and is first reached by the next Emit.
TEST_F(EventBusTest, ListenerAddedDuringEmissionWaitsForTheNextOne) {
  RegisterBusConfig(R"({"LogEmit": false})");
  Recorder late = Make("late");
  Recorder a = Make("A"), adder = Make("adder");
  adder.onPing = [&](Recorder& self) {
    PingBus::AddListener(late.Listener());
    self.onPing = nullptr;
  };
  PingBus::AddListener(a.Listener());
  PingBus::AddListener(adder.Listener());
  PingBus::Emit(nullptr, PingEvent{1});
  EXPECT_EQ(calls, (std::vector<std::string>{"adder:1", "A:1"}));
  calls.clear();
  PingBus::Emit(nullptr, PingEvent{2});
  EXPECT_EQ(calls, (std::vector<std::string>{"late:2", "adder:2", "A:2"}));
}

// Removing the entry at the running index moves just the entries above it, which have already been
// called. With selfIndex 1, "1" removes itself, the list becomes ["0", "2"], and the next index,
// 0, still holds "0".
TEST_F(EventBusTest, ListenerRemovingItselfLeavesTheOthersCalledOnce) {
  RegisterBusConfig(R"({"LogEmit": false})");
  for (size_t selfIndex = 0; selfIndex < 3; ++selfIndex) {
    SCOPED_TRACE(selfIndex);
    PingBus::Listeners.clear();
    calls.clear();
    // All three recorders exist before any is bound and the vector does not grow afterwards, so
    // the bound addresses stay valid.
    std::vector<Recorder> rs = {Make("0"), Make("1"), Make("2")};
    rs[selfIndex].onPing = [](Recorder& self) { PingBus::RemoveListener(self.Listener()); };
    for (auto& r : rs) PingBus::AddListener(r.Listener());
    PingBus::Emit(nullptr, PingEvent{1});
    EXPECT_EQ(calls, (std::vector<std::string>{"2:1", "1:1", "0:1"}));
    EXPECT_EQ(PingBus::Listeners.size(), 2u);
  }
}

TEST_F(EventBusTest, RemovingSeveralListenersMidEmissionNeverReadsPastTheEnd) {
  RegisterBusConfig(R"({"LogEmit": false})");
  Recorder a = Make("A"), b = Make("B"), c = Make("C"), d = Make("D");
  // D runs first, at index 3. Its three removals shrink the list to one entry, so indexes 2 and 1
  // no longer exist, and index 0, where A stood, now holds C.
  d.onPing = [&](Recorder& self) {
    PingBus::RemoveListener(a.Listener());
    PingBus::RemoveListener(b.Listener());
    PingBus::RemoveListener(self.Listener());
  };
  for (Recorder* r : {&a, &b, &c, &d}) PingBus::AddListener(r->Listener());
  PingBus::Emit(nullptr, PingEvent{1});
  // Only C is left below the running index; the stale slots behind the end are never read.
  EXPECT_EQ(calls, (std::vector<std::string>{"D:1", "C:1"}));
}

TEST_F(EventBusTest, NestedEmissionCompletesBeforeTheOuterContinues) {
  RegisterBusConfig(R"({"LogEmit": false})");
  Recorder a = Make("A"), b = Make("B"), p = Make("P");
  b.onPing = [&](Recorder& self) {
    PongBus::Emit(nullptr, PongEvent{});
    // Ends the recursion. The log holds two entries here the first time (B:1, P:pong), so a second
    // ping goes out; in the nested call it holds four, so none follows.
    if (self.calls->size() < 3) PingBus::Emit(nullptr, PingEvent{2});
  };
  PongBus::AddListener(EventListener<PongEvent>::Bind<&Recorder::OnPong>(&p));
  PingBus::AddListener(a.Listener());
  PingBus::AddListener(b.Listener());
  PingBus::Emit(nullptr, PingEvent{1});
  EXPECT_EQ(calls, (std::vector<std::string>{"B:1", "P:pong", "B:2", "P:pong", "A:2", "A:1"}));
}

// Called newest first: m2 sees 7, then thrower raises, and m1 is never reached. The exception
// leaves Emit unchanged and reaches the caller.
TEST_F(EventBusTest, EachListenerGetsItsOwnCopyAndAnExceptionEndsTheEmission) {
  RegisterBusConfig(R"({"LogEmit": false})");
  struct Mutator {
    std::vector<int> seen;
    void OnPing(engine::Object*, PingEvent e) {
      seen.push_back(e.value);
      e.value = 99;
    }
    void Throw(engine::Object*, PingEvent) { throw std::runtime_error("listener failed"); }
  } m1, m2, thrower;
  PingBus::AddListener(EventListener<PingEvent>::Bind<&Mutator::OnPing>(&m1));
  PingBus::AddListener(EventListener<PingEvent>::Bind<&Mutator::Throw>(&thrower));
  PingBus::AddListener(EventListener<PingEvent>::Bind<&Mutator::OnPing>(&m2));
  EXPECT_THROW(PingBus::Emit(nullptr, PingEvent{7}), std::runtime_error);
  EXPECT_EQ(m2.seen, (std::vector<int>{7}));
  EXPECT_TRUE(m1.seen.empty());
}

// The list is filled directly, since AddListener itself would raise here. It must still hold one
// entry after each operation: the add appended nothing, the remove did not take its match, and the
// emit called nobody.
TEST_F(EventBusTest, WithoutConfigurationEveryOperationRaisesBeforeTouchingTheList) {
  const std::string message =
      "No instances of EventBusConfigModule is registered! Make sure you have an instance registered on the "
      "ModuleRegistry.";
  Recorder a = Make("A");
  const std::vector<std::pair<std::string, std::function<void()>>> operations = {
      {"AddListener", [&] { PingBus::AddListener(a.Listener()); }},
      {"RemoveListener", [&] { PingBus::RemoveListener(a.Listener()); }},
      {"Emit", [&] { PingBus::Emit(nullptr, PingEvent{1}); }},
  };
  PingBus::Listeners.push_back(a.Listener());
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    try {
      operation();
      // Reached only when the operation returned normally. The failure is non-fatal, so the checks
      // on the list still run.
      ADD_FAILURE() << "no exception";
    } catch (const KeldraCommonException& e) {
      EXPECT_EQ(e.what(), message);
    }
    EXPECT_EQ(PingBus::Listeners.size(), 1u);
    EXPECT_TRUE(calls.empty());
  }
}

// One configuration with the exact entries it must produce, in order; an empty list means nothing
// may be logged.
struct LogCase {
  const char* config;
  std::vector<std::string> expected;  // info entries of: add, add, emit, remove
};

TEST_F(EventBusTest, LogsTrafficAsConfigured) {
  const std::string emit = "EventBus<WinStateEvent>: Emitting to 2 listeners\n";
  const std::string add = "EventBus<WinStateEvent>: Adding listener";
  const std::string remove = "EventBus<WinStateEvent>: Removing listener";
  // LogArguments matters only together with LogEmit. For this event the member summary is empty,
  // so turning it on adds nothing but the closing newline.
  const std::vector<LogCase> cases = {
      {"{}", {emit}},  // construction defaults: emissions only
      {R"({"LogEmit": true, "LogArguments": false})", {emit}},
      {R"({"LogEmit": true, "LogArguments": true})", {emit + "\n"}},  // a record without members
      {R"({"LogEmit": false, "LogArguments": true})", {}},
      {R"({"LogEmit": false, "LogAddListener": true, "LogRemoveListener": true})", {add, add, remove}},
      {R"({"LogEmit": true, "LogAddListener": true})", {add, add, emit}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    // Each case starts from a fresh fixture, so neither listeners nor configuration carry over
    // from the one before.
    TearDown();
    SetUp();
    RegisterBusConfig(c.config);
    struct Quiet {
      void OnWin(engine::Object*, WinStateEvent) {}
    } q1, q2;
    // Opened after the configuration is registered and before the first add, so the entries are
    // those of the four bus calls. The removal comes last, which is why Emit still counts two
    // listeners.
    engine::ScopedLogCapture log;
    using L = EventListener<WinStateEvent>;
    EventBus<WinStateEvent>::AddListener(L::Bind<&Quiet::OnWin>(&q1));
    EventBus<WinStateEvent>::AddListener(L::Bind<&Quiet::OnWin>(&q2));
    EventBus<WinStateEvent>::Emit(nullptr, WinStateEvent{});
    EventBus<WinStateEvent>::RemoveListener(L::Bind<&Quiet::OnWin>(&q1));
    std::vector<std::string> texts;
    for (const auto& entry : log->Entries()) {
      EXPECT_EQ(entry.severity, engine::LogSeverity::Info);
      texts.push_back(entry.text);
    }
    EXPECT_EQ(texts, c.expected);
  }
}

// Emission keeps what it needs of the configuration rather than looking it up each time: a switch
// set later, stored data read into the registered module and the module's destruction all reach
// the very next emission.
TEST_F(EventBusTest, EmissionFollowsTheConfigurationAsItChanges) {
  EventBusConfigModule& config = RegisterBusConfig(R"({"LogEmit": false})");
  // Returns how many entries a single emission logs: 0 or 1, as the capture is new on each call.
  auto emissionEntries = [] {
    engine::ScopedLogCapture log;
    PingBus::Emit(nullptr, PingEvent{1});
    return log->Entries().size();
  };
  EXPECT_EQ(emissionEntries(), 0u);
  config.SetLogEmit(true);
  EXPECT_EQ(emissionEntries(), 1u);
  config.SetLogEmit(false);
  EXPECT_EQ(emissionEntries(), 0u);
  framework_test::ApplyStoredFields(config, R"({"LogEmit": true})");
  EXPECT_EQ(emissionEntries(), 1u);
  framework_test::ApplyStoredFields(config, R"({"LogEmit": false})");
  // From here the module counts as destroyed, and Emit raises just as it does when none was
  // registered.
  config.MarkDestroyed();
  EXPECT_THROW(PingBus::Emit(nullptr, PingEvent{1}), KeldraCommonException);
}

// LogEmit is not given and stays on by default, and the entry is written even with no listeners.
// Of the two closing newlines, one ends the last member line and one is added by the bus.
TEST_F(EventBusTest, EmissionEntryWithArgumentsAddsTheMemberSummary) {
  RegisterBusConfig(R"({"LogArguments": true})");
  engine::ScopedLogCapture log;
  EventBus<AdReadyEvent>::Emit(nullptr, AdReadyEvent(AdReadyEvent::REWARDED_AD));
  auto entries = log->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].text,
            "EventBus<AdReadyEvent>: Emitting to 0 listeners\nINT_AD: 0\nREWARDED_AD: 1\nadType: 1\n\n");
}

}  // namespace
