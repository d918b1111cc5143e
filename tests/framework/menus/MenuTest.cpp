/*
 * Tests the menu system, in which a manager keeps at most one of its listed menus open and each
 * menu type is reached through static Open, Close and Instance calls. The fixture builds three
 * menus whose events write to a call log, and a test then adds a manager that hides the menus and
 * may open an initial one. Most tests compare that log together with which objects are shown. The
 * last two load scenes instead, so that the menu list and the event calls come from stored data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "framework/FrameworkTypes.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::LogSeverity;
using Vantro::Keldra::Common::MenuManagement::Menu;
using Vantro::Keldra::Common::MenuManagement::MenuManager;

// Separate types are needed because a menu is found by its type: MenuB::Instance() and
// MenuB::Open() refer to the one live MenuB.
class MenuA : public Menu<MenuA> {};
class MenuB : public Menu<MenuB> {};
class MenuC : public Menu<MenuC> {};
class Absent : public Menu<Absent> {};  // no scene holds one

class MenuTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    a = AddMenu<MenuA>("A");
    b = AddMenu<MenuB>("B");
    c = AddMenu<MenuC>("C");
  }

  // Records "open A" / "close A" with whether the menu's object was shown at that moment.
  template <typename T>
  T* AddMenu(const std::string& name) {
    T* menu = engine::GameObject::Create(name)->template AddComponent<T>();
    menu->OpenEvent.AddListener([this](T* m) { calls.push_back("open " + Describe(m)); });
    menu->CloseEvent.AddListener([this](T* m) { calls.push_back("close " + Describe(m)); });
    return menu;
  }
  // Reads the active flag at the moment of the call, so the log also shows that a menu is already
  // visible when its open event fires and already hidden when its close event fires.
  static std::string Describe(Menu<>* m) {
    return m->gameObject()->Name() + (m->gameObject()->activeSelf() ? " shown" : " hidden");
  }

  // The manager's object is built inactive, so its data is set before its creation step.
  MenuManager* AddManager(std::vector<Menu<>*> list, bool hasInitial = false, int initial = 0) {
    engine::GameObject* go = engine::GameObject::Create("Menus");
    go->SetActive(false);
    auto* manager = go->AddComponent<MenuManager>();
    // A null pointer is accepted and becomes an unset entry that keeps its place in the list.
    for (Menu<>* m : list) manager->menus.emplace_back(m);
    manager->hasInitialMenu = hasInitial;
    manager->initialMenuIndex = initial;
    // Activating the object runs the manager's creation step, which reads the fields set above.
    // Setting them after this line would be too late.
    go->SetActive(true);
    return manager;
  }

  static bool Shown(Menu<>* m) { return m->gameObject()->activeSelf(); }

  MenuA* a = nullptr;
  MenuB* b = nullptr;
  MenuC* c = nullptr;
  std::vector<std::string> calls;
};

// The index counts from 0, so 1 means B. A and C are hidden without a close event, since they were
// never opened through the manager.
TEST_F(MenuTest, InitialMenuIsTheOnlyOneShownAndOpenedOnce) {
  AddManager({a, b, c}, true, 1);
  EXPECT_FALSE(Shown(a));
  EXPECT_TRUE(Shown(b));
  EXPECT_FALSE(Shown(c));
  EXPECT_EQ(calls, (std::vector<std::string>{"open B shown"}));
  EXPECT_EQ(MenuB::Instance().Get(), b);
}

TEST_F(MenuTest, WithoutInitialMenuAllStartHiddenAndNothingFires) {
  AddManager({a, b, c});
  EXPECT_FALSE(Shown(a) || Shown(b) || Shown(c));
  EXPECT_TRUE(calls.empty());
}

// Clearing the log drops the "open A shown" entry of the initial menu, which leaves just the
// switch: A is hidden and reports its closing before B is shown.
TEST_F(MenuTest, OpeningAnotherMenuClosesTheOpenOneFirst) {
  AddManager({a, b, c}, true, 0);
  calls.clear();
  MenuB::Open();
  EXPECT_EQ(calls, (std::vector<std::string>{"close A hidden", "open B shown"}));
  EXPECT_FALSE(Shown(a));
  EXPECT_TRUE(Shown(b));
}

TEST_F(MenuTest, OpeningTheOpenMenuFiresNothing) {
  AddManager({a, b, c}, true, 0);
  calls.clear();
  MenuA::Open();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(Shown(a));
}

// Close acts on whichever menu the manager has open, not on the type it is called through, so
// MenuC::Close() closes A. With nothing open it does nothing and logs no event.
TEST_F(MenuTest, CloseClosesWhicheverMenuIsOpenAndThenDoesNothing) {
  AddManager({a, b, c}, true, 0);
  calls.clear();
  MenuC::Close();
  EXPECT_EQ(calls, (std::vector<std::string>{"close A hidden"}));
  MenuA::Close();
  EXPECT_EQ(calls.size(), 1u) << "no menu is open";
  MenuA::Open();
  EXPECT_EQ(calls.back(), "open A shown") << "the manager still works";
}

// Without a manager nothing hides the menus, so A stays visible as it was created. Close is silent
// in this state, while Open leaves a warning.
TEST_F(MenuTest, WithoutManagerCloseDoesNothingAndOpenWarns) {
  MenuA::Close();
  MenuA::Open();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(Shown(a));
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "Menu<MenuA>: Open found no MenuManager"));
}

// The lookup finds no Absent object, so the manager is handed no menu. It warns before closing
// anything, which is why A remains open.
TEST_F(MenuTest, OpeningAMenuTypeWithoutInstanceWarnsAndKeepsTheOpenMenu) {
  AddManager({a, b, c}, true, 0);
  calls.clear();
  Absent::Open();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(Shown(a));
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "MenuManager: OpenMenu on 'Menus' was given no menu"));
}

// Index 2 would have shown C, so a hidden C and an empty log prove that the second manager never
// acted on its list.
TEST_F(MenuTest, SecondManagerRemovesItselfWithoutTouchingTheMenus) {
  MenuManager* first = AddManager({a, b, c});
  // Held as a Ref, so the test can ask whether the object still exists after the frame has
  // destroyed it.
  engine::Ref<MenuManager> second = AddManager({a, b, c}, true, 2);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(Shown(c));
  Frames(1);
  EXPECT_FALSE(second) << "destroyed at the end of the frame";
  EXPECT_EQ(MenuManager::Instance().Get(), first);
}

TEST_F(MenuTest, SecondMenuOfATypeRemovesItself) {
  engine::Ref<MenuA> copy = engine::GameObject::Create("A2")->AddComponent<MenuA>();
  Frames(1);
  EXPECT_FALSE(copy);
  EXPECT_EQ(MenuA::Instance().Get(), a);
}

// The lookup must include inactive objects: the manager hides menus by deactivating them, and a
// hidden menu could otherwise never be opened again.
TEST_F(MenuTest, ManagerAndMenusAreFoundOnInactiveObjects) {
  MenuManager* manager = AddManager({a, b, c});
  manager->gameObject()->SetActive(false);
  EXPECT_EQ(MenuManager::Instance().Get(), manager);
  EXPECT_EQ(MenuC::Instance().Get(), c) << "c is hidden";
}

// The count is 3 with the local pointer and one copy in each of the two callbacks. It falls back
// to 1 only if destroying the menu releases both.
TEST_F(MenuTest, DestroyingAMenuDropsItsRuntimeCallbacks) {
  auto token = std::make_shared<int>(0);
  a->OpenEvent.AddListener([token](MenuA*) {});
  a->CloseEvent.AddListener([token](MenuA*) {});
  ASSERT_EQ(token.use_count(), 3);
  engine::DestroyImmediate(a);
  EXPECT_EQ(token.use_count(), 1);
}

// Opening B closes A, and A's callback opens C before B is shown. The outer call then closes C and
// goes on to show B, so B ends up open and C does not stay visible behind it.
TEST_F(MenuTest, ACloseCallbackThatOpensAnotherMenuLeavesThatMenuOpen) {
  AddManager({a, b, c}, true, 0);
  // Added after the fixture's own callback and therefore run after it, so "close A hidden" is
  // logged before C opens.
  a->CloseEvent.AddListener([](MenuA*) { MenuC::Open(); });
  calls.clear();
  MenuB::Open();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"close A hidden", "open C shown", "close C hidden", "open B shown"}));
  EXPECT_TRUE(Shown(b));
  EXPECT_FALSE(Shown(c));
}

// The unset entry is skipped but not taken out, so index 2 still means C.
TEST_F(MenuTest, AnUnsetMenuEntryIsReportedAndSkipped) {
  AddManager({a, nullptr, c}, true, 2);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "MenuManager: menus[1] of 'Menus' is not set."));
  EXPECT_TRUE(Shown(c));
}

// The first Invoke gives 2 and 20; with the first callback removed, the second gives 20 alone. An
// id works once, and 0 is returned when nothing was added.
TEST(MenuEventTest, CallbacksRunInOrderAndAreRemovedById) {
  Vantro::Keldra::Common::MenuManagement::MenuEvent<int> event;
  std::vector<int> seen;
  auto first = event.AddListener([&](int* v) { seen.push_back(*v); });
  event.AddListener([&](int* v) { seen.push_back(*v * 10); });
  EXPECT_EQ(event.AddListener({}), 0u) << "an empty callback is not added";
  int value = 2;
  event.Invoke(&value);
  EXPECT_TRUE(event.RemoveListener(first));
  EXPECT_FALSE(event.RemoveListener(first));
  event.Invoke(&value);
  EXPECT_EQ(seen, (std::vector<int>{2, 20, 20}));
}

// A concrete menu registers over "Menu"; the manager's data names its menus by reference.
TEST_F(MenuTest, ManagerReadsItsStoredFields) {
  engine::EngineOptions options;
  options.assetsDir = Fixture("menus");
  options.buildScenes = {"Scenes/Menus.json"};
  MakeEngine(std::move(options));
  // The types must be registered before the scene is loaded, since the stored data refers to them
  // by their registered names.
  Vantro::Keldra::Common::RegisterFrameworkTypes();
  engine::TypeRegistry::Register<MenuA, Menu<>>("MenuTestA");
  engine::TypeRegistry::Register<MenuB, Menu<>>("MenuTestB");
  engine::SceneManager::LoadScene(0);
  Frames(1);
  // Inactive objects are included because the manager has already hidden A by the time the scene
  // is searched.
  MenuA* loadedA = engine::FindFirstObjectByType<MenuA>(engine::FindInactive::Include);
  MenuB* loadedB = engine::FindFirstObjectByType<MenuB>(engine::FindInactive::Include);
  ASSERT_TRUE(loadedA && loadedB);
  EXPECT_FALSE(Shown(loadedA));
  EXPECT_TRUE(Shown(loadedB));
  ASSERT_TRUE(MenuManager::Instance());
  EXPECT_EQ(MenuManager::Instance()->menus.size(), 2u);
}

// What a menu's stored OpenEvent and CloseEvent calls in scene data.
class MenuCallLog : public engine::MonoBehaviour {
 public:
  void Opened() { ++opened; }
  void Closed() { ++closed; }
  // Gives the methods the names under which stored calls in the scene data can refer to them.
  static void DescribeFields(engine::Fields<MenuCallLog>& f) {
    f.Method("Opened", &MenuCallLog::Opened).Method("Closed", &MenuCallLog::Closed);
  }
  int opened = 0;
  int closed = 0;
};

// Loading opens A once through the stored call, before the runtime callback is added. Reopening A
// later raises the stored count to 2 while the callback has run just once.
TEST_F(MenuTest, OpenAndCloseEventsAreConfiguredInSceneData) {
  engine::EngineOptions options;
  options.assetsDir = Fixture("menus");
  options.buildScenes = {"Scenes/StoredCalls.json"};
  MakeEngine(std::move(options));
  Vantro::Keldra::Common::RegisterFrameworkTypes();
  engine::TypeRegistry::Register<MenuA, Menu<>>("MenuTestA");
  engine::TypeRegistry::Register<MenuB, Menu<>>("MenuTestB");
  engine::TypeRegistry::Register<MenuCallLog, engine::MonoBehaviour>("MenuTestLog");
  engine::SceneManager::LoadScene(0);
  Frames(1);
  // This local hides the fixture's call log of the same name; here it is the component that counts
  // the stored calls.
  auto* calls = engine::FindFirstObjectByType<MenuCallLog>();
  ASSERT_NE(calls, nullptr) << "the scene did not load";
  EXPECT_EQ(calls->opened, 1) << "the initial menu A opened";
  std::vector<std::string> runtime;
  MenuA::Instance()->OpenEvent.AddListener([&](MenuA*) { runtime.push_back("open A"); });
  MenuB::Open();
  EXPECT_EQ(calls->closed, 1) << "opening B closed A";
  MenuA::Open();
  EXPECT_EQ(calls->opened, 2);
  EXPECT_EQ(runtime, (std::vector<std::string>{"open A"}))
      << "the stored calls and the added callbacks both run";
}

}  // namespace
