// Collision volumes, their bodies, ray-cast hits and trigger reports.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Records "enter:Other" etc.; may throw or destroy itself on a report.
class TriggerRecorder : public MonoBehaviour, public ITriggerListener {
 public:
  // Not owned. It has to be set before the first report, because Record uses it without a check;
  // Listen does this right after adding the component.
  std::vector<std::string>* heard = nullptr;
  std::string name;
  bool throwOnEnter = false;
  void OnTriggerEnter(Collider& other) override {
    Record("enter", other);
    // The report is recorded before the throw, so a throwing listener still shows up in the list.
    if (throwOnEnter) throw std::runtime_error("boom");
  }
  void OnTriggerStay(Collider& other) override { Record("stay", other); }
  void OnTriggerExit(Collider& other) override { Record("exit", other); }

 private:
  void Record(const char* what, Collider& other) {
    heard->push_back(name + " " + what + ":" + other.gameObject()->Name());
  }
};

class PhysicsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, before any object is created.
    EngineTest::SetUp();
    zone = GameObject::Create("Zone")->AddComponent<Collider>();
    zone->isTrigger = true;
    ball = GameObject::Create("Ball")->AddComponent<Collider>();
  }
  // Listeners are heard in the order in which they are added, which the expected list relies on.
  // The returned pointer lets a test disable or destroy one of them.
  TriggerRecorder* Listen(const char* name) {
    auto* r = zone->gameObject()->AddComponent<TriggerRecorder>();
    r->heard = &heard;
    r->name = name;
    return r;
  }
  Collider* zone = nullptr;
  Collider* ball = nullptr;
  std::vector<std::string> heard;
};

// Enter reaches a, b and c even though b throws. Stay reaches a and b, as c is disabled by then.
// The next two exits reach nobody, and the last reaches only b, because a is destroyed and c is
// still disabled. That makes six entries.
TEST_F(PhysicsTest, TriggerReportsReachTheEnabledListenersOfTheTriggersObject) {
  TriggerRecorder* a = Listen("a");
  Listen("b")->throwOnEnter = true;
  TriggerRecorder* c = Listen("c");
  Physics::ReportTriggerEnter(*zone, *ball);
  c->SetEnabled(false);
  Physics::ReportTriggerStay(*zone, *ball);
  Physics::ReportTriggerExit(*ball, *zone);  // the ball is no trigger: nobody hears it
  zone->SetEnabled(false);
  Physics::ReportTriggerExit(*zone, *ball);  // a disabled volume reports nothing
  zone->SetEnabled(true);
  DestroyImmediate(a);
  Physics::ReportTriggerExit(*zone, *ball);
  EXPECT_EQ(heard, (std::vector<std::string>{"a enter:Ball", "b enter:Ball", "c enter:Ball", "a stay:Ball",
                                             "b stay:Ball", "b exit:Ball"}));
  EXPECT_EQ(log->Count("boom"), 1u) << "a throwing listener is logged; the next one still hears the report";
  // Only the exit reported on the ball is logged this way. The one on the disabled zone is dropped
  // without this message.
  EXPECT_EQ(log->Count("whose volume is not a trigger"), 1u);
}

TEST_F(PhysicsTest, AVolumeBelongsToTheNearestBodyAboveItAndHitsFollowIt) {
  GameObject* car = GameObject::Create("Car");
  GameObject* wheel = GameObject::Create("Wheel");
  wheel->transform()->SetParent(car->transform());
  auto* hub = wheel->AddComponent<Collider>();
  EXPECT_EQ(hub->attachedRigidbody(), nullptr);
  RaycastHit hit{Ref<Collider>(hub), {1, 2, 3}, {0, 1, 0}, 4};
  EXPECT_EQ(hit.transform(), wheel->transform()) << "without a body, the volume's own object";
  // The body is added after both the volume and the hit exist. The new answers show that the body
  // is looked up when asked for, not stored when the volume or the hit was made.
  auto* body = car->AddComponent<Rigidbody>();
  EXPECT_EQ(hub->attachedRigidbody(), body);
  EXPECT_EQ(hit.rigidbody(), body);
  EXPECT_EQ(hit.transform(), car->transform());
  EXPECT_EQ(hit.collider(), hub);
  // Only the wheel is destroyed. The car and its body live on, yet the hit reports no transform,
  // because it reaches them through the volume.
  DestroyImmediate(wheel);
  EXPECT_EQ(hit.collider(), nullptr);
  EXPECT_EQ(hit.transform(), nullptr);
}

}  // namespace
