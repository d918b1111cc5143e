/*
 * Checks when the engine calls a behaviour's callbacks and what becomes of objects and references
 * once they are destroyed. Probe components append their tag and the callback's name to a shared
 * list, and the tests compare that list with the expected sequence. Frames drives the engine by
 * hand, so a callback that belongs to a frame appears only after it is called. Many tests clear
 * the list midway to look at one phase alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Shared by all probes and tests here, so SetUp has to empty it.
std::vector<std::string> g_calls;

// The tag is read when a callback runs, so entries made before a test assigns it carry the default
// "p".
class Probe : public MonoBehaviour {
 public:
  std::string tag = "p";
  void Awake() override { g_calls.push_back(tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag + ".Start"); }
  void Update() override { g_calls.push_back(tag + ".Update"); }
  void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
  void OnApplicationQuit() override { g_calls.push_back(tag + ".Quit"); }
};

// Overrides nothing, which makes it the counterpart to Probe in the test of WantsUpdate.
class Quiet : public MonoBehaviour {};

class Thrower : public MonoBehaviour {
 public:
  void Update() override { throw std::runtime_error("boom"); }
};

class LifecycleTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
    // The registered name is what the log shows for a type: the exception test expects
    // "LifecycleThrower" in its message.
    TypeRegistry::Register<Probe, MonoBehaviour>("LifecycleProbe");
    TypeRegistry::Register<Thrower, MonoBehaviour>("LifecycleThrower");
  }
  // Adds a probe to the given object, or to a new one named after the tag. On an active object
  // Awake and OnEnable have already run as "p" by the time the tag is set.
  Probe* MakeProbe(const std::string& tag, GameObject* go = nullptr) {
    if (!go) go = GameObject::Create(tag);
    auto* p = go->AddComponent<Probe>();
    p->tag = tag;
    return p;
  }
};

TEST_F(LifecycleTest, CallbacksRunInTheDocumentedOrder) {
  GameObject* go = GameObject::Create("A");
  auto* p = go->AddComponent<Probe>();  // Awake and OnEnable run inside AddComponent, tag still "p"
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  g_calls.clear();
  // Start runs once, just before the first Update, and the second frame brings only an Update.
  Frames(2);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Start", "p.Update", "p.Update"}));
  g_calls.clear();
  p->SetEnabled(false);
  // The disabled probe gets no Update in this frame, and enabling it again repeats neither Awake
  // nor Start.
  Frames(1);
  p->SetEnabled(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
  g_calls.clear();
  Destroy(go);
  EXPECT_TRUE(p->IsAlive()) << "Destroy waits for the end of the frame";
  // An object waiting to be destroyed still gets this frame's Update; OnDisable and OnDestroy
  // follow at its end.
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Update", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeWhenFirstActivated) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  EXPECT_FALSE(child->activeInHierarchy());
  // The parent is inactive, so Awake is held back and the tag is already "c" when it finally runs.
  MakeProbe("c", child);
  Frames(1);
  EXPECT_TRUE(g_calls.empty());
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  g_calls.clear();
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Start", "c.Update"}));
  g_calls.clear();
  parent->SetActive(false);
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, ReferencesReadEmptyOnceDestroyed) {
  Probe* p = MakeProbe("a");
  Ref<Probe> ref(p);
  Ref<GameObject> goRef(p->gameObject());
  DestroyImmediate(p->gameObject());
  EXPECT_FALSE(ref);
  EXPECT_FALSE(goRef);
  // WasSet tells a reference whose target was destroyed from one that never had a target; both
  // read as empty.
  EXPECT_TRUE(ref.WasSet());
  EXPECT_THROW((void)ref->tag, MissingReferenceError);
  EXPECT_EQ(g_calls.back(), "a.OnDestroy");
  Frames(1);  // memory is released at the end of the frame; the reference stays safe
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
  GameObject* parent = GameObject::Create("parent");
  Probe* child = MakeProbe("child");
  child->transform()->SetParent(parent->transform());
  Ref<Probe> ref(child);
  Destroy(parent);
  Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, OnlyBehavioursThatOverrideUpdateAreVisited) {
  GameObject* go = GameObject::Create("q");
  auto* quiet = go->AddComponent<Quiet>();
  auto* probe = go->AddComponent<Probe>();
  EXPECT_FALSE(quiet->WantsUpdate());
  EXPECT_TRUE(probe->WantsUpdate());
}

TEST_F(LifecycleTest, BehavioursAddedDuringAFrameStartInTheNextOne) {
  // Adds a probe from inside its first Update. The flag keeps later frames from adding more.
  class Spawner : public MonoBehaviour {
   public:
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      spawned = true;
      auto* p = gameObject()->AddComponent<Probe>();
      p->tag = "late";
    }
  };
  GameObject::Create("s")->AddComponent<Spawner>();
  Frames(1);
  // Awake and OnEnable run at once, inside AddComponent, but Start and Update wait for the next
  // frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  g_calls.clear();
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, AnExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
  GameObject::Create("bad")->AddComponent<Thrower>();
  MakeProbe("good");
  // Drops the Awake and OnEnable entries, leaving only what the frame itself produces.
  g_calls.clear();
  Frames(1);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "Exception in Update of LifecycleThrower on 'bad': boom"));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"good.Start", "good.Update"}));
}

TEST_F(LifecycleTest, QuitCallsOnApplicationQuitOnLiveBehaviours) {
  MakeProbe("a");
  Probe* b = MakeProbe("b");
  DestroyImmediate(b);
  g_calls.clear();
  engine->Quit();
  // A second Quit must not call the behaviours again.
  engine->Quit();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Quit"}));
}

TEST_F(LifecycleTest, TransformComposesParentPoses) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalPosition({10, 0, 0});
  parent->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->SetLocalPosition({1, 0, 0});
  // The child's (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and moved by
  // the parent to (10, 2, 0).
  Vector3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  // Re-parenting with the world pose kept leaves the world position unchanged.
  child->transform()->SetParent(nullptr, true);
  EXPECT_NEAR(child->transform()->position().y, 2, 1e-4);
  // With no parent left, the local scale has to hold the whole world scale: 2 * 1 = 2.
  EXPECT_NEAR(child->transform()->localScale().x, 2, 1e-4);
}

}  // namespace
