/*
 * Checks callback lists from stored scene data through to the calls they make. Scene files name a
 * target and a registered operation for a button's onClick; the loader resolves both or fails with
 * the JSON path of the bad entry. Invoke runs those stored calls first and then the listeners
 * added at run time. The tests drive lists through simulated taps, directly through Invoke, and
 * through copied objects, and they watch the results in a click counter and in vectors of heard
 * names.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneData.h"
#include "engine/data/DataError.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Find.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/signal/CallbackList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRouter.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Offers two operations whose order shows in the result: from 0, Count then Double gives 2, while
// Double then Count would give 1.
class UiTestCounter : public MonoBehaviour {
 public:
  int clicks = 0;
  void Count() { ++clicks; }
  void Double() { clicks *= 2; }
  // Stored calls find operations by these names, so a method left out here cannot be bound from a
  // scene or by AddPersistentCall.
  static void DescribeFields(Fields<UiTestCounter>& f) {
    f.Method("Count", &UiTestCounter::Count).Method("Double", &UiTestCounter::Double);
  }
};

// A target for delegates bound to a member function. It holds a plain pointer to the vector, so
// the vector must outlive every call to Hear.
struct Recorder {
  std::vector<std::string>* heard;
  std::string name;
  void Hear() { heard->push_back(name); }
};

class UiCallbackListTest : public testsupport::EngineTest {
 protected:
  void RegisterTypes() override {
    RegisterUiTypes();
    TypeRegistry::Register<UiTestCounter, MonoBehaviour>("UiTestCounter");
  }
  // Builds the engine with its own options instead of calling the base SetUp, because the tests
  // need the fixture folder as assets and a build list in which scene 0 is the click scene.
  void SetUp() override {
    EngineOptions options;
    options.assetsDir = Fixture("engine");
    options.buildScenes = {"ui/ClickScene.json"};
    MakeEngine(std::move(options));
  }
  // Injects the press and the release before the frame begins, so a single Route sees the whole
  // tap. The frame is stepped by hand here, without Frames.
  static void Tap(Vector2 at) {
    Input::InjectPointerDown(0, at);
    Input::InjectPointerUp(0, at);
    Input::BeginFrame();
    UiRouter::Route();
  }
};

TEST_F(UiCallbackListTest, ASceneBindsAButtonsClicksToRegisteredOperations) {
  SceneManager::LoadScene(0);
  // The load is completed by running a frame; the searches below rely on its objects being there.
  Frames(1);
  auto* button = FindFirstObjectByType<Button>();
  auto* counter = FindFirstObjectByType<UiTestCounter>();
  ASSERT_NE(button, nullptr);
  ASSERT_NE(counter, nullptr);
  // A fatal check, since the lines below read entries 0 and 1.
  ASSERT_EQ(button->onClick.GetPersistentEventCount(), 2u);
  EXPECT_EQ(button->onClick.GetPersistentTarget(0), counter);
  EXPECT_EQ(button->onClick.GetPersistentTarget(1), counter) << "a game object target means its component";
  EXPECT_EQ(button->onClick.GetPersistentMethodName(1), "Double");
  auto* label = FindFirstObjectByType<Text>();
  EXPECT_EQ(label->text(), "10");
  EXPECT_EQ(label->fontSize(), 48);
  EXPECT_EQ(label->alignment(), TextAlignment::MiddleCenter);

  Tap({200, 150});  // on the button, through its label
  EXPECT_EQ(counter->clicks, 2) << "Count, then Double, in stored order";
  // Starts from 2: Count makes 3 and Double makes 6.
  Tap({200, 150});
  EXPECT_EQ(counter->clicks, 6);
  // Misses the button, so the count must not move.
  Tap({600, 150});
  EXPECT_EQ(counter->clicks, 6);
}

TEST_F(UiCallbackListTest, AnUnknownOperationFailsTheLoadNamingTheFileAndTheEntry) {
  // The path leads from the file through the object, child, component and field to the second
  // entry of onClick, index 1, and ends at the key that is wrong.
  const char* place =
      "ui/UnknownMethod.json: /objects/1/children/0/components/1/fields/onClick/1/method: UiTestCounter has "
      "no "
      "operation 'FoodEatin'";
  Scene scene = SceneManager::CreateScene("Direct");
  try {
    // Reading directly lets the DataError reach the caller, so its text can be checked here; the
    // load through SceneManager further down logs the same text instead.
    SceneLoader::ReadSceneFile(Fixture("engine/ui/UnknownMethod.json"), "ui/UnknownMethod.json",
                               *SceneManager::Data(scene));
    FAIL() << "expected a DataError";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find(place), std::string::npos) << e.what();
  }
  EXPECT_TRUE(SceneManager::Data(scene)->objects.empty()) << "nothing half-loaded stays";

  // The same file through the manager must not throw. The error goes to the log and the returned
  // scene is left empty.
  Scene loaded = SceneManager::LoadScene("ui/UnknownMethod.json");
  Frames(1);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, place));
  EXPECT_TRUE(SceneManager::Data(loaded)->objects.empty());
  EXPECT_EQ(FindFirstObjectByType<UiTestCounter>(), nullptr);
}

// One malformed onClick value and the part of the error text it must produce.
struct BadCalls {
  const char* calls;  // the JSON of the onClick field
  const char* message;
};

// Joins the fixture to the parameter interface, so every entry runs as its own test with a fresh
// engine.
class UiBadCallsTest : public UiCallbackListTest, public ::testing::WithParamInterface<BadCalls> {};

TEST_P(UiBadCallsTest, FailWithThePlaceOfTheEntry) {
  // Doubled braces are literal braces to fmt, and the single {} takes the calls under test. Id 1
  // is the Manager object and id 2 its counter, so a ref of 2 names a component and a ref of 1 an
  // object. The button is component 0 of object 1, which gives the path checked below.
  Json document = Json::parse(fmt::format(
      R"({{"objects": [{{"id": 1, "name": "Manager", "components": [{{"type": "UiTestCounter", "id": 2}}]}},
                        {{"name": "B", "components": [{{"type": "Button", "fields": {{"onClick": {}}}}}]}}]}})",
      GetParam().calls));
  Scene scene = SceneManager::CreateScene("Inline");
  ReadContext ctx("inline.json");
  try {
    SceneLoader::ReadScene(document, ctx, *SceneManager::Data(scene));
    FAIL() << "expected a DataError for " << GetParam().calls;
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("inline.json: /objects/1/components/0/fields/onClick"),
              std::string::npos)
        << e.what();
  }
  // The Manager object is well formed and comes first, yet it must not remain after the failure.
  EXPECT_TRUE(SceneManager::Data(scene)->objects.empty());
}

// Each entry breaks one thing: the outer type, a missing method, a missing target, an unknown key,
// an id that is not in the file, and an operation that no component of the object has.
INSTANTIATE_TEST_SUITE_P(
    Entries, UiBadCallsTest,
    ::testing::Values(BadCalls{R"({"target": {"ref": 2}, "method": "Count"})",
                               ": expected an array of calls"},
                      BadCalls{R"([{"target": {"ref": 2}}])", "/0/method: a call needs a \"method\" name"},
                      BadCalls{R"([{"method": "Count"}])", "/0/target: a call needs a \"target\" reference"},
                      BadCalls{R"([{"target": {"ref": 2}, "method": "Count", "args": 3}])",
                               "/0/args: unknown key 'args' of a call"},
                      BadCalls{R"([{"target": {"ref": 99}, "method": "Count"}])",
                               "/0/target: no object with id 99 in this file"},
                      BadCalls{R"([{"target": {"ref": 1}, "method": "Nope"}])",
                               "/0/method: no component of object 'Manager' has an operation 'Nope'"}));

TEST_F(UiCallbackListTest, StoredCallsRunFirstThenListenersInTheOrderAdded) {
  auto* counter = GameObject::Create("Manager")->AddComponent<UiTestCounter>();
  std::vector<std::string> heard;
  Recorder recorder{&heard, "delegate"};
  CallbackList list;
  EXPECT_TRUE(list.AddPersistentCall(counter, "Count"));
  // An unknown name is refused with false and leaves no entry behind.
  EXPECT_FALSE(list.AddPersistentCall(counter, "Nope"));
  // The listener reads the counter when it runs, so "saw 1" proves that the stored Count had
  // already happened.
  list.AddListener([&] { heard.push_back(fmt::format("function saw {}", counter->clicks)); });
  list.AddListener(CallbackList::Listener::Bind<&Recorder::Hear>(&recorder));
  list.Invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"function saw 1", "delegate"}));

  list.RemoveAllListeners();
  list.Invoke();
  // Count ran once in each of the two invokes, while heard stayed at its two entries.
  EXPECT_EQ(counter->clicks, 2) << "removing listeners keeps the stored calls";
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(list.ListenerCount(), 0u);

  DestroyImmediate(counter->gameObject());
  list.Invoke();  // a destroyed target is skipped (its memory lasts until the end of the frame)
  EXPECT_EQ(counter->clicks, 2);
  EXPECT_EQ(list.GetPersistentTarget(0), nullptr);
}

// A delegate can be removed by an equal one, but a lambda has nothing to compare, so its id from
// AddListener has to be kept.
TEST_F(UiCallbackListTest, ListenersAreRemovedByTheirDelegateOrId) {
  std::vector<std::string> heard;
  Recorder a{&heard, "a"}, b{&heard, "b"};
  CallbackList list;
  list.AddListener(CallbackList::Listener::Bind<&Recorder::Hear>(&a));
  // Binds the same method to another object; removing the delegate of a must leave this one in
  // place.
  list.AddListener(CallbackList::Listener::Bind<&Recorder::Hear>(&b));
  ListenerId id = list.AddListener([&] { heard.push_back("f"); });
  EXPECT_TRUE(list.RemoveListener(CallbackList::Listener::Bind<&Recorder::Hear>(&a)));  // built again
  EXPECT_FALSE(list.RemoveListener(CallbackList::Listener::Bind<&Recorder::Hear>(&a)));
  list.Invoke();
  EXPECT_TRUE(list.RemoveListener(id));
  EXPECT_FALSE(list.RemoveListener(id));
  list.Invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"b", "f", "b"}));
}

TEST_F(UiCallbackListTest, ChangesDuringInvokeTakeEffectSafely) {
  std::vector<std::string> heard;
  CallbackList list;
  // Declared before the first listener because that lambda captures it by reference. The real id
  // is assigned only after the second listener is added, which is still before Invoke.
  ListenerId second = 0;
  list.AddListener([&] {
    heard.push_back("first");
    list.RemoveListener(second);  // removed before its turn: not called
    for (int i = 0; i < 64; ++i)
      list.AddListener([&] { heard.push_back("late"); });  // from the next Invoke on
  });
  second = list.AddListener([&] { heard.push_back("second"); });
  list.Invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  // The first listener and the 64 late ones; the second is gone.
  EXPECT_EQ(list.ListenerCount(), 65u);
  heard.clear();
  list.RemoveAllListeners();
  list.AddListener([&] {
    heard.push_back("self");
    // The listener removes itself while it is running. The second Invoke then finds an empty list,
    // so "self" is heard once.
    list.RemoveAllListeners();
  });
  list.Invoke();
  list.Invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"self"}));
}

TEST_F(UiCallbackListTest, AOneArgumentListPassesItsValueToListeners) {
  auto* counter = GameObject::Create("Manager")->AddComponent<UiTestCounter>();
  // The argument goes to listeners only; a stored call runs its operation without it.
  BasicCallbackList<int> list;
  ASSERT_TRUE(list.AddPersistentCall(counter, "Count"));  // stored calls take no argument
  std::vector<int> got;
  list.AddListener([&](int v) { got.push_back(v); });
  list.Invoke(3);
  list.Invoke(7);
  EXPECT_EQ(got, (std::vector<int>{3, 7}));
  EXPECT_EQ(counter->clicks, 2);
}

TEST_F(UiCallbackListTest, ACopiedObjectCallsItsOwnTargetsAndKeepsOutsideOnes) {
  auto* outside = GameObject::Create("Outside")->AddComponent<UiTestCounter>();
  GameObject* row = GameObject::Create("Row");
  auto* inner = row->AddComponent<UiTestCounter>();
  auto* button = row->AddComponent<Button>();
  // The target is the game object, not the component, so the call has to find the counter on the
  // row.
  ASSERT_TRUE(button->onClick.AddPersistentCall(row, "Count"));  // the row's own counter
  ASSERT_TRUE(button->onClick.AddPersistentCall(outside, "Count"));

  // Targets inside the copied object are redirected to their copies, while a target outside it
  // stays shared. One click therefore raises the copy's counter and the outside one, but not the
  // original row's.
  GameObject* copy = Instantiate(row);
  auto* copyCounter = copy->GetComponent<UiTestCounter>();
  ASSERT_NE(copyCounter, inner);
  EXPECT_TRUE(copy->GetComponent<Button>()->Click());
  EXPECT_EQ(copyCounter->clicks, 1);
  EXPECT_EQ(outside->clicks, 1);
  EXPECT_EQ(inner->clicks, 0);

  DestroyImmediate(outside->gameObject());
  GameObject* second = Instantiate(row);  // the call to the destroyed target is dropped
  // Of the row's two stored calls, only the one to its own counter is left.
  EXPECT_EQ(second->GetComponent<Button>()->onClick.GetPersistentEventCount(), 1u);
}

}  // namespace
