// A receiver that is destroyed while still listening is never called again: the bus drops its
// listeners as it goes, also in the middle of an emission, and callback lists skip and drop theirs.
// Run under AddressSanitizer, any call into the freed receiver would stop the suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/signal/ListenerList.h"
#include "framework/event_bus/EventBus.h"
#include "framework/event_bus/EventSubscription.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace {

using framework_test::FrameworkTest;
using Vantro::Keldra::Common::EventBus::EventBus;
using Vantro::Keldra::Common::EventBus::EventListener;
using Vantro::Keldra::Common::EventBus::EventSubscription;

struct BellEvent {
  int value;
  template <class V>
  static void VisitMembers(V&& v) {
    v.Field("value", &BellEvent::value);
  }
};
using BellBus = EventBus<BellEvent>;

std::vector<std::string>* g_heard = nullptr;

// Listens from its creation and never removes itself.
class Listener : public engine::MonoBehaviour {
 public:
  void Awake() override { BellBus::AddListener(EventListener<BellEvent>::Bind<&Listener::OnBell>(this)); }
  void OnBell(engine::Object*, BellEvent e) {
    g_heard->push_back(gameObject()->Name() + ":" + std::to_string(e.value));
    if (onBell) onBell();
  }
  void OnRing(int value) { g_heard->push_back(gameObject()->Name() + " rang " + std::to_string(value)); }
  std::function<void()> onBell;
};

class EventBusReceiverLifetimeTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    RegisterBusConfig(R"({"LogEmit": false})");
    BellBus::Listeners.clear();
    g_heard = &heard;
  }
  void TearDown() override {
    BellBus::Listeners.clear();
    FrameworkTest::TearDown();
  }
  static Listener* Make(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<Listener>();
  }

  std::vector<std::string> heard;
};

TEST_F(EventBusReceiverLifetimeTest, ADestroyedReceiverIsDroppedAndNeverCalled) {
  Make("kept");
  Listener* gone = Make("gone");
  ASSERT_EQ(BellBus::Listeners.size(), 2u);
  engine::Destroy(gone->gameObject());
  Frames(1);  // destroyed at the end of the frame and its memory freed
  BellBus::Emit(nullptr, BellEvent{1});
  EXPECT_EQ(heard, (std::vector<std::string>{"kept:1"}));
  EXPECT_EQ(BellBus::Listeners.size(), 1u) << "the destroyed receiver's listener stayed on the bus";
}

// Like any removal during an emission, it may change which of the others run; never the receiver.
TEST_F(EventBusReceiverLifetimeTest, AReceiverDestroyedDuringAnEmissionIsNotCalledFromThenOn) {
  Listener* victim = Make("victim");  // added first: called last
  Listener* killer = Make("killer");  // added last: called first
  killer->onBell = [victim = engine::Ref<Listener>(victim)] { engine::DestroyImmediate(victim.Get()); };
  BellBus::Emit(nullptr, BellEvent{7});
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "victim:7"), 0) << "called after its destruction";
  EXPECT_EQ(BellBus::Listeners.size(), 1u);
  Frames(1);  // the victim's memory is freed
  heard.clear();
  BellBus::Emit(nullptr, BellEvent{8});
  EXPECT_EQ(heard, (std::vector<std::string>{"killer:8"}));
}

TEST_F(EventBusReceiverLifetimeTest, ACallbackListSkipsAndDropsADestroyedReceiversDelegate) {
  engine::ListenerList<int> bell;
  Listener* kept = Make("kept");
  Listener* gone = Make("gone");
  bell.AddListener(engine::Delegate<void(int)>::Bind<&Listener::OnRing>(gone));
  bell.AddListener(engine::Delegate<void(int)>::Bind<&Listener::OnRing>(kept));
  engine::Destroy(gone->gameObject());
  Frames(1);
  EXPECT_EQ(bell.ListenerCount(), 1u);
  bell.Invoke(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"kept rang 3"}));
}

// A plain receiver: its subscription is what takes its listener off the bus.
struct Bell {
  int rings = 0;
  void OnBell(engine::Object*, BellEvent) { ++rings; }
};

TEST_F(EventBusReceiverLifetimeTest, ASubscriptionAddsOnceRemovesOnceAndLeavesWithItsOwner) {
  Bell bell;
  {
    EventSubscription<BellEvent> subscription{EventListener<BellEvent>::Bind<&Bell::OnBell>(&bell)};
    EXPECT_TRUE(BellBus::Listeners.empty()) << "nothing is added before Enable";
    subscription.Enable();
    subscription.Enable();
    BellBus::Emit(nullptr, BellEvent{1});
    EXPECT_EQ(bell.rings, 1) << "enabled twice, listening once";
    subscription.Disable();
    subscription.Disable();
    BellBus::Emit(nullptr, BellEvent{2});
    EXPECT_EQ(bell.rings, 1);
    subscription.Enable();
    EXPECT_EQ(BellBus::Listeners.size(), 1u);
  }
  EXPECT_TRUE(BellBus::Listeners.empty()) << "a subscription that goes takes its listener along";
}

}  // namespace
