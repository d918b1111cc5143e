/*
 * Checks that destroying, activating and loading scenes stay consistent when callbacks themselves
 * destroy, activate or create objects. An Actor logs each callback and then runs an action the
 * test has plugged in, so the nested call happens in the middle of the engine's own work. Tests
 * then count the log entries or compare their order, and some run further frames so that the
 * release of destroyed objects is exercised too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

// Records its callbacks and runs a chosen action from one of them.
class Actor : public MonoBehaviour {
 public:
  std::string tag = "a";
  // Empty unless a test sets them. They run after the entry is logged, so an outer callback is
  // listed before whatever it triggers.
  std::function<void(Actor*)> onEnable, onDisable, onDestroy;
  void OnEnable() override {
    g_calls.push_back(tag + ".OnEnable");
    if (onEnable) onEnable(this);
  }
  void OnDisable() override {
    g_calls.push_back(tag + ".OnDisable");
    if (onDisable) onDisable(this);
  }
  void OnDestroy() override {
    g_calls.push_back(tag + ".OnDestroy");
    if (onDestroy) onDestroy(this);
  }
};

class LifetimeTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }
  // Static, so actions without captures can call it too. The tag is set after AddComponent, so on
  // an active object the first OnEnable is logged under the default tag.
  static Actor* MakeActor(GameObject* go, std::string tag) {
    auto* a = go->AddComponent<Actor>();
    a->tag = std::move(tag);
    return a;
  }
  static int Count(const std::string& call) {
    return static_cast<int>(std::count(g_calls.begin(), g_calls.end(), call));
  }
};

TEST_F(LifetimeTest, DestroyingItsOwnObjectFromOnDestroyRunsOnDestroyOnce) {
  GameObject* go = GameObject::Create("self");
  Actor* a = MakeActor(go, "a");
  // The object is already being destroyed when this asks for it again, so the inner call must not
  // start a second round.
  a->onDestroy = [](Actor* self) { DestroyImmediate(self->gameObject()); };
  DestroyImmediate(go);
  EXPECT_FALSE(go->IsAlive());
  EXPECT_EQ(Count("a.OnDestroy"), 1);
}

TEST_F(LifetimeTest, DestroyingItselfFromOnDestroyRunsOnDestroyOnce) {
  GameObject* go = GameObject::Create("self");
  Actor* a = MakeActor(go, "a");
  a->onDestroy = [](Actor* self) { DestroyImmediate(self); };
  // Destroys the component alone, so its game object has to outlive it.
  DestroyImmediate(a);
  EXPECT_EQ(Count("a.OnDestroy"), 1);
  EXPECT_TRUE(go->IsAlive());
}

TEST_F(LifetimeTest, AChildDestroyingItsParentFromOnDestroy) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  MakeActor(parent, "p");
  Actor* c = MakeActor(child, "c");
  // Destroying the parent covers its children, so this reaches the child again while its own
  // destruction is still under way.
  c->onDestroy = [parent](Actor*) { DestroyImmediate(parent); };
  DestroyImmediate(child);
  EXPECT_FALSE(parent->IsAlive());
  EXPECT_EQ(Count("c.OnDestroy"), 1);
  EXPECT_EQ(Count("p.OnDestroy"), 1);
  Frames(1);
}

TEST_F(LifetimeTest, ReactivatingFromOnDisableLeavesEveryComponentEnabled) {
  GameObject* go = GameObject::Create("flip");
  Actor* a = MakeActor(go, "a");
  MakeActor(go, "b");
  // The exchange returns true on the first call only, so the object is reactivated once and later
  // OnDisable calls do nothing more. The lambda is mutable because it changes its captured flag.
  a->onDisable = [once = true](Actor* self) mutable {
    if (std::exchange(once, false)) self->gameObject()->SetActive(true);
  };
  g_calls.clear();
  go->SetActive(false);
  EXPECT_TRUE(go->activeInHierarchy());
  // The actors start out enabled and the log was cleared, so equal counts mean that each ends up
  // enabled. Whether b was switched off and on again or left alone does not matter.
  EXPECT_EQ(Count("b.OnDisable"), Count("b.OnEnable")) << ::testing::PrintToString(g_calls);
  EXPECT_EQ(Count("a.OnDisable"), Count("a.OnEnable")) << ::testing::PrintToString(g_calls);
}

TEST_F(LifetimeTest, DeactivatingFromOnEnableLeavesEveryComponentDisabled) {
  GameObject* go = GameObject::Create("flop");
  // Inactive before the actors are added, so their first OnEnable comes from SetActive below, when
  // the action is in place. Here equal counts mean both end up disabled.
  go->SetActive(false);
  Actor* a = MakeActor(go, "a");
  MakeActor(go, "b");
  a->onEnable = [once = true](Actor* self) mutable {
    if (std::exchange(once, false)) self->gameObject()->SetActive(false);
  };
  g_calls.clear();
  go->SetActive(true);
  EXPECT_FALSE(go->activeInHierarchy());
  EXPECT_EQ(Count("b.OnDisable"), Count("b.OnEnable")) << ::testing::PrintToString(g_calls);
  EXPECT_EQ(Count("a.OnDisable"), Count("a.OnEnable")) << ::testing::PrintToString(g_calls);
}

TEST_F(LifetimeTest, SceneObjectsParentedUnderPersistentOnesSurviveALoad) {
  // The reader adds nothing, so the loaded scene is empty and whatever is found afterwards
  // survived from before.
  SceneManager::SetSceneReader([](SceneData&, const std::string&) {});
  GameObject* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(keeper->transform());
  SceneManager::LoadScene("Next.json");
  Frames(2);
  ASSERT_TRUE(keeper->IsAlive());
  ASSERT_EQ(keeper->transform()->childCount(), 1u);
  EXPECT_EQ(keeper->transform()->GetChild(0)->gameObject()->Name(), "child");
  DestroyImmediate(keeper);
  Frames(1);
}

TEST_F(LifetimeTest, ASiblingDestroyedFromOnDisableLeavesTheOthersTheirOnDisable) {
  GameObject* go = GameObject::Create("siblings");
  Actor* a = MakeActor(go, "a");
  Actor* b = MakeActor(go, "b");
  MakeActor(go, "c");
  b->onDisable = [a](Actor*) { DestroyImmediate(a); };
  g_calls.clear();
  DestroyImmediate(go);
  // a's OnDestroy comes early because b's OnDisable destroys it on the spot. The loop still
  // reaches c, and a is not destroyed a second time in the final round.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "c.OnDisable",
                                               "b.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifetimeTest, ObjectsMadeWhileTheirSceneUnloadsAreDestroyedWithIt) {
  SceneManager::SetSceneReader([](SceneData&, const std::string&) {});
  Actor* a = MakeActor(GameObject::Create("maker"), "a");
  // Creates a new object while the old scene is being taken down. It must get its own OnDisable
  // and OnDestroy within the same load.
  a->onDestroy = [](Actor*) { MakeActor(GameObject::Create("late"), "late"); };
  SceneManager::LoadScene("Next.json");
  Frames(1);
  EXPECT_EQ(Count("late.OnDisable"), 1) << ::testing::PrintToString(g_calls);
  EXPECT_EQ(Count("late.OnDestroy"), 1) << ::testing::PrintToString(g_calls);
}

TEST_F(LifetimeTest, AChildAttachedDuringItsParentsOnDestroyGoesWithTheParent) {
  GameObject* go = GameObject::Create("parent");
  Actor* a = MakeActor(go, "a");
  // Declared outside the action so the test can look at the child later. WasSet proves that the
  // action ran, and the empty reference that the child was destroyed.
  Ref<GameObject> late;
  a->onDestroy = [&late](Actor* self) {
    GameObject* child = GameObject::Create("late");
    child->transform()->SetParent(self->transform());
    late = child;
  };
  Destroy(go);
  Frames(1);
  EXPECT_TRUE(late.WasSet());
  EXPECT_FALSE(late) << "a child left behind would keep a parent that has been freed";
  Frames(1);
}

}  // namespace
