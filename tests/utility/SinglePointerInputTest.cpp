// Single-pointer areas, the runner handler's listeners and the demonstration controller, alone and
// fed by the engine's multi-touch input through the user-interface router.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRouter.h"
#include "tests/support/EngineFixture.h"
#include "tests/utility/UtilitySceneFixture.h"
#include "utility/input/SinglePointerRunnerInputHandler.h"
#include "utility/input/demo/RunnerController.h"

namespace Vantro::Common::Input {
namespace {

using Demo::Drag::RunnerController;
using engine::GameObject;
using engine::PointerEventData;
using engine::Vector2;

// The handlers turn the offset from pressPosition to position into a drag, so an event given only
// an id has a zero offset.
PointerEventData Event(int pointerId, Vector2 position = {}, Vector2 pressPosition = {}) {
  PointerEventData e;
  e.pointerId = pointerId;
  e.position = position;
  e.pressPosition = pressPosition;
  return e;
}

// Records what reaches the single-pointer operations.
class RecordingHandler : public SinglePointerInputHandler {
 public:
  // Entries read operation#pointer. The pointer id is part of the text so that a test can tell
  // which finger got through, not just that one did.
  std::vector<std::string> heard;

 protected:
  void OnSinglePointerDown(const PointerEventData& e) override {
    heard.push_back(fmt::format("down#{}", e.pointerId));
  }
  void OnSinglePointerDrag(const PointerEventData& e) override {
    heard.push_back(fmt::format("drag#{}", e.pointerId));
  }
  void OnSinglePointerUp(const PointerEventData& e) override {
    heard.push_back(fmt::format("up#{}", e.pointerId));
  }
};

// A listener that writes "name:start", "name:drag(x,y)", "name:end" into a shared log, and can act
// on its handler when it hears something.
class Listener : public engine::MonoBehaviour, public ISinglePointerRunnerInputListener {
 public:
  std::string name;
  std::vector<std::string>* log = nullptr;
  // Runs after the listener's own start entry is written, so everything the action causes appears
  // later in the log.
  std::function<void()> onStart;
  void OnInputStart() override {
    log->push_back(name + ":start");
    // Calling an empty std::function throws, and most listeners leave this unset.
    if (onStart) onStart();
  }
  void OnDrag(Vector2 d) override { log->push_back(fmt::format("{}:drag({},{})", name, d.x, d.y)); }
  void OnInputEnd() override { log->push_back(name + ":end"); }
};

// All listeners made here write to one log, so the order between listeners can be checked as well
// as the order within one.
class SinglePointerInputTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Drags are reported in inches, so a fixed density makes the arithmetic plain: 50 pixels are
    // 0.5.
    engine::Screen::SetDpi(100);  // 100 pixels to the inch
  }
  Listener* MakeListener(const char* name) {
    auto* l = GameObject::Create(name)->AddComponent<Listener>();
    l->name = name;
    l->log = &heard;
    return l;
  }
  std::vector<std::string> heard;
};

TEST_F(SinglePointerInputTest, OnlyTheFirstPointerPressedIsFollowedUntilItIsReleased) {
  auto* handler = GameObject::Create("Area")->AddComponent<RecordingHandler>();
  EXPECT_FALSE(handler->Input());
  EXPECT_EQ(handler->FollowedPointerId(), SinglePointerInputHandler::NullPointerID);
  // Pointer 3 is now the followed one. Until its release, the press, drag and release of pointer 4
  // must leave no trace, and in particular the release of 4 must not end the press of 3.
  handler->OnPointerDown(Event(3));
  EXPECT_TRUE(handler->Input());
  handler->OnPointerDown(Event(4));  // a second finger while the first is held
  handler->OnDrag(Event(4));
  handler->OnDrag(Event(3));
  handler->OnPointerUp(Event(4));
  handler->OnPointerUp(Event(3));
  EXPECT_FALSE(handler->Input());
  handler->OnDrag(Event(3));  // released: its drags are nobody's
  // Pointer 4 was ignored earlier only because another was held; once the area is free it is
  // accepted like any other.
  handler->OnPointerDown(Event(4));
  handler->OnPointerUp(Event(4));
  EXPECT_EQ(handler->heard, (std::vector<std::string>{"down#3", "drag#3", "up#3", "down#4", "up#4"}));
}

TEST_F(SinglePointerInputTest, ListenersHearStartDragInInchesAndEndLastAddedFirst) {
  auto* handler = GameObject::Create("Area")->AddComponent<SinglePointerRunnerInputHandler>();
  handler->AddListener(MakeListener("a"));
  handler->AddListener(MakeListener("b"));
  handler->AddListener(nullptr);  // ignored
  EXPECT_EQ(handler->ListenerCount(), 2u);
  handler->OnPointerDown(Event(0, {100, 100}, {100, 100}));
  // The offset from the press point is (50, -20) pixels, which at 100 per inch is (0.5, -0.2).
  handler->OnDrag(Event(0, {150, 80}, {100, 100}));
  // The release first delivers a last drag to its own position, (300 - 100) / 100 = 2 inches. Drag
  // and end come as a pair for each listener, so b hears its end before a hears the last drag.
  handler->OnPointerUp(Event(0, {300, 100}, {100, 100}));
  EXPECT_EQ(heard, (std::vector<std::string>{"b:start", "a:start", "b:drag(0.5,-0.2)", "a:drag(0.5,-0.2)",
                                             "b:drag(2,0)", "b:end", "a:drag(2,0)", "a:end"}));
}

TEST_F(SinglePointerInputTest, ListenersJoiningOrLeavingMidPressSeeItsStartOrEnd) {
  auto* handler = GameObject::Create("Area")->AddComponent<SinglePointerRunnerInputHandler>();
  Listener* a = MakeListener("a");
  Listener* late = MakeListener("late");
  handler->AddListener(a);
  // The new listener is added while the handler is still going through its list. It must be told
  // of the running press by AddListener alone and not again by the notification in progress.
  a->onStart = [&] { handler->AddListener(late); };  // joins during the start notification
  handler->OnPointerDown(Event(0));
  EXPECT_EQ(heard, (std::vector<std::string>{"a:start", "late:start"})) << "told at once, not twice";
  // Without this, adding a again further down would run the action once more and add late a second
  // time.
  a->onStart = nullptr;
  heard.clear();
  // Leaving during a press sends the listener its end at once, so each start it heard is matched.
  // The press itself goes on for those who remain.
  handler->RemoveListener(a);
  handler->OnDrag(Event(0, {100, 0}));
  EXPECT_EQ(heard, (std::vector<std::string>{"a:end", "late:drag(1,0)"}));
  heard.clear();
  // Joining during a press works the other way round: the listener hears a start immediately,
  // although the pointer went down long before.
  handler->AddListener(a);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:start"}));
  handler->OnPointerUp(Event(0));
  heard.clear();
  handler->RemoveListener(a);  // no press: no end
  handler->AddListener(a);
  EXPECT_TRUE(heard.empty());
}

TEST_F(SinglePointerInputTest, AListenerMayRemoveItselfOrAnotherDuringANotification) {
  auto* handler = GameObject::Create("Area")->AddComponent<SinglePointerRunnerInputHandler>();
  Listener* first = MakeListener("first");
  Listener* second = MakeListener("second");
  Listener* third = MakeListener("third");
  // Notifications run from the last added to the first, so third is told first and acts while
  // second and first are still waiting.
  for (Listener* l : {first, second, third}) handler->AddListener(l);
  third->onStart = [&] {
    handler->RemoveListener(third);
    handler->RemoveListener(first);
  };
  handler->OnPointerDown(Event(0));
  // Both removed listeners hear an end because the press is on, even first, whose start had not
  // come yet and now never does. The removals must not make the handler skip second, which still
  // gets its start.
  EXPECT_EQ(heard, (std::vector<std::string>{"third:start", "third:end", "first:end", "second:start"}));
  EXPECT_EQ(handler->ListenerCount(), 1u);
}

TEST_F(SinglePointerInputTest, DisablingMidPressEndsItForEveryListener) {
  auto* handler = GameObject::Create("Area")->AddComponent<SinglePointerRunnerInputHandler>();
  handler->AddListener(MakeListener("a"));
  handler->OnPointerDown(Event(7, {100, 100}, {100, 100}));
  handler->OnDrag(Event(7, {300, 100}, {100, 100}));
  heard.clear();
  // There is no pointer event to take a position from, so the closing drag is a zero offset and
  // not the last known 2 inches. The end still follows, so no listener is left in the middle of a
  // press.
  handler->SetEnabled(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:drag(0,0)", "a:end"}));
  EXPECT_FALSE(handler->Input());
  handler->SetEnabled(true);
  // Pointer 7 is no longer followed, so its late release must not produce a second end.
  handler->OnPointerUp(Event(7));  // the real release comes later: already over
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SinglePointerInputTest, DestroyedListenersAreNeverCalled) {
  auto* handler = GameObject::Create("Area")->AddComponent<SinglePointerRunnerInputHandler>();
  Listener* forgetful = MakeListener("forgetful");  // never removes itself
  auto* runner = GameObject::Create("Runner")->AddComponent<RunnerController>();
  // Must be set before the first frame, since the controller registers with the handler in its
  // Start.
  runner->singlePointerRunnerInputHandler = handler;
  Frames(1);  // Start: the controller registers
  handler->AddListener(forgetful);
  EXPECT_EQ(handler->ListenerCount(), 2u);
  handler->OnPointerDown(Event(0));
  // The two objects go in different ways in the middle of a press: this one at once and without
  // unregistering, the runner by deferred destruction, which needs the frames below to be carried
  // out.
  engine::DestroyImmediate(forgetful->gameObject());
  engine::Destroy(runner->gameObject());
  Frames(2);  // both are gone, their memory too
  EXPECT_EQ(handler->ListenerCount(), 0u) << "the controller removed itself, the dead entry is skipped";
  heard.clear();
  // The press is still being followed, so the drag and release do reach the handler's notification
  // loop; it just has nobody left to call.
  handler->OnDrag(Event(0, {50, 0}));
  handler->OnPointerUp(Event(0));
  EXPECT_TRUE(heard.empty());
}

// The default controller moves its target 5.5 units per inch and keeps it within -4.5 and 4.5.
TEST_F(SinglePointerInputTest, TheControllerFollowsTheDragWithinItsLimits) {
  auto* handler = GameObject::Create("Area")->AddComponent<SinglePointerRunnerInputHandler>();
  auto* runner = GameObject::Create("Runner")->AddComponent<RunnerController>();
  runner->singlePointerRunnerInputHandler = handler;
  Frames(1);
  const Vector2 press{500, 500};
  handler->OnPointerDown(Event(0, press, press));
  handler->OnDrag(Event(0, press + Vector2(100, 0), press));  // 1 inch right: 5.5, past the limit
  EXPECT_FLOAT_EQ(runner->TargetPosX(), 4.5f);
  // Each drag applies only the change since the previous one, and to the limited target: 4.5 - 0.5
  // * 5.5 = 1.75. The part cut off at the limit is forgotten, so turning back takes effect at
  // once.
  handler->OnDrag(Event(0, press + Vector2(50, 0), press));  // half an inch back
  EXPECT_FLOAT_EQ(runner->TargetPosX(), 1.75f);
  handler->OnDrag(Event(0, press + Vector2(-100, 0), press));  // 1.5 inches further left: 1.75 - 8.25
  EXPECT_FLOAT_EQ(runner->TargetPosX(), -4.5f);
  // 20 pixels to the right are 0.2 inches, or 1.1 units, giving -3.4. This is the target for the
  // movement below.
  handler->OnDrag(Event(0, press + Vector2(-80, 0), press));
  EXPECT_FLOAT_EQ(runner->TargetPosX(), -4.5f + 0.2f * 5.5f);

  // Places the object away from the target with distinct y and z. The target is kept separately,
  // so this does not change it, and y must come through untouched.
  runner->transform()->SetPosition({0, 1, 2});
  Frames(1, 0.05f);  // 12 per second for 0.05 s: 60 % of the way
  EXPECT_FLOAT_EQ(runner->transform()->position().x, (-4.5f + 1.1f) * 0.6f);
  EXPECT_EQ(runner->transform()->position().y, 1);
  // 12 per second for a whole second would be twelve times the distance; limited to 1, it lands
  // exactly on -3.4 without overshooting.
  Frames(1, 1.0f);  // the step is clamped to the whole way
  EXPECT_FLOAT_EQ(runner->transform()->position().x, -3.4f);
}

TEST_F(SinglePointerInputTest, ControllersWithoutAHandlerSayWhy) {
  GameObject::Create("Runner")->AddComponent<RunnerController>();
  Frames(1);
  // The missing handler is reported in the log once and does not stop the frame from running.
  EXPECT_EQ(log->Count("no input handler is set"), 1u);
}

// Sends touches through the engine's input and the router instead of calling the handlers
// directly, so the areas need real rectangles under a canvas.
class TwoFingerRunnerTest : public SinglePointerInputTest {
 protected:
  void SetUp() override {
    SinglePointerInputTest::SetUp();
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::UiRect>();
    canvas->AddComponent<engine::Canvas>();
  }
  // A handler over `r` (screen pixels, the screen being 1080 x 1920) with a controller listening.
  RunnerController* MakeLane(const char* name, engine::Rect r) {
    GameObject* area = GameObject::Create(name);
    area->transform()->SetParent(canvas->transform(), false);
    auto* rect = area->AddComponent<engine::UiRect>();
    // With anchors and pivot in the same corner, the anchored position and the size delta are
    // simply the rectangle's position and size in pixels.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {r.x, r.y};
    rect->sizeDelta = {r.width, r.height};
    auto* handler = area->AddComponent<SinglePointerRunnerInputHandler>();
    auto* runner =
        GameObject::Create((std::string(name) + "Runner").c_str())->AddComponent<RunnerController>();
    runner->singlePointerRunnerInputHandler = handler;
    return runner;
  }
  GameObject* canvas = nullptr;
};

TEST_F(TwoFingerRunnerTest, TwoFingersDriveTwoHandlersIndependently) {
  // The lanes split the 1080 pixel width at 540, so x 100 falls in the left one and x 800 in the
  // right one.
  RunnerController* left = MakeLane("Left", {0, 0, 540, 1920});
  RunnerController* right = MakeLane("Right", {540, 0, 540, 1920});
  Frames(1);
  engine::Input::InjectTouchBegan(1001, {100, 500});
  engine::Input::InjectTouchBegan(2002, {800, 500});
  // The presses get a frame of their own before the moves, so each handler has a press point to
  // measure from.
  Frames(1);
  engine::Input::InjectTouchMoved(1001, {150, 500});  // half an inch right
  // Only the horizontal part steers: the 100 pixels upwards leave the target alone, and 50 to the
  // left give -0.5 * 5.5 = -2.75.
  engine::Input::InjectTouchMoved(2002, {750, 600});  // half an inch left
  Frames(1);
  EXPECT_FLOAT_EQ(left->TargetPosX(), 2.75f);
  EXPECT_FLOAT_EQ(right->TargetPosX(), -2.75f);
  engine::Input::InjectTouchEnded(1001, {150, 500});
  // Another half inch to the left would reach -5.5, so the target stops at -4.5. The left lane
  // keeps 2.75 after its finger is lifted.
  engine::Input::InjectTouchMoved(2002, {700, 600});  // the right finger goes on alone
  Frames(1);
  EXPECT_FLOAT_EQ(left->TargetPosX(), 2.75f);
  EXPECT_FLOAT_EQ(right->TargetPosX(), -4.5f);
  // A second finger on the right lane while its first is held is ignored.
  engine::Input::InjectTouchBegan(3003, {1000, 100});
  // If this finger were followed, its half inch to the right would lift the target from -4.5 to
  // -1.75, so an unchanged value shows that it is ignored.
  engine::Input::InjectTouchMoved(3003, {1050, 100});
  Frames(1);
  EXPECT_FLOAT_EQ(right->TargetPosX(), -4.5f);
  engine::Input::InjectTouchEnded(2002, {700, 600});
  engine::Input::InjectTouchEnded(3003, {1050, 100});
  Frames(1);
}

class RunnerSceneTest : public testsupport::UtilitySceneTest {};

TEST_F(RunnerSceneTest, PlacedInSceneDataItListensFromItsCreation) {
  const auto& objects = LoadScene("Runner");
  ASSERT_EQ(objects.size(), 2u);
  auto* handler = objects[0]->GetComponent<SinglePointerRunnerInputHandler>();
  auto* runner = objects[1]->GetComponent<RunnerController>();
  ASSERT_NE(handler, nullptr);
  ASSERT_NE(runner, nullptr);
  // The test has run no frame of its own, so the registration already happened while the scene was
  // being loaded.
  EXPECT_EQ(handler->ListenerCount(), 1u);
  // The values from the scene data differ from the defaults used above: the target starts at 2,
  // and the checks below rely on 2 units per inch and a lower limit of -1.
  EXPECT_FLOAT_EQ(runner->TargetPosX(), 2);
  handler->OnPointerDown(Event(0));
  // Multiplying by the current density keeps this at 3 inches whatever the screen reports. 2 - 3 *
  // 2 would be -4.
  handler->OnDrag(Event(0, {-3 * engine::Screen::Dpi(), 0}));
  EXPECT_FLOAT_EQ(runner->TargetPosX(), -1) << "2 - 3 inches x 2, held at the lower limit";
}

}  // namespace
}  // namespace Vantro::Common::Input
