// Several fingers at once through the user-interface router: each finger is its own press.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRouter.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Records "down#id@x,y" etc. for every event it hears.
class RecordingArea : public PointerArea {
 public:
  std::vector<std::string> heard;
  void OnPointerDown(const PointerEventData& e) override { Record("down", e); }
  void OnDrag(const PointerEventData& e) override { Record("drag", e); }
  void OnPointerUp(const PointerEventData& e) override { Record("up", e); }

 private:
  void Record(const char* what, const PointerEventData& e) {
    // Whole coordinates print without a decimal point, so 100.0f reads as "100" in the expected
    // strings.
    heard.push_back(fmt::format("{}#{}@{},{}", what, e.pointerId, e.position.x, e.position.y));
  }
};

// Drives input and routing by hand on a small canvas, so a test decides which touch events fall
// into the same frame.
class UiTouchRoutingTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<UiRect>();
    canvas->AddComponent<Canvas>();
  }

  // A control pinned to the bottom-left corner of the canvas at `r` (the screen is 1080 x 1920).
  GameObject* MakeControl(const char* name, Rect r) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(canvas->transform(), false);
    auto* rect = go->AddComponent<UiRect>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {r.x, r.y};
    rect->sizeDelta = {r.width, r.height};
    return go;
  }
  // The listener keeps the name as a pointer and reads it at click time, so the text must outlive
  // the button; string literals do.
  void MakeButton(const char* name, Rect r) {
    GameObject* go = MakeControl(name, r);
    go->AddComponent<Image>();
    go->AddComponent<Button>()->onClick.AddListener([this, name] { clicks.push_back(name); });
  }
  // BeginFrame has to come first: it makes the injected events current, and Route then hands them
  // to the controls.
  static void RouteFrame() {
    Input::BeginFrame();
    UiRouter::Route();
  }

  GameObject* canvas = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(UiTouchRoutingTest, TwoFingersOnTwoAreasDriveEachOnItsOwn) {
  auto* left = MakeControl("Left", {0, 0, 500, 1000})->AddComponent<RecordingArea>();
  auto* right = MakeControl("Right", {580, 0, 500, 1000})->AddComponent<RecordingArea>();
  // Pointer ids are made from a touch's slot, in order of arrival, not from the system's own ids
  // 101 and 202.
  const int a = Input::TouchPointerId(0), b = Input::TouchPointerId(1);
  Input::InjectTouchBegan(101, {100, 100});
  Input::InjectTouchBegan(202, {700, 100});
  RouteFrame();
  // The second finger moves first here, so events have to be matched by touch id and not by the
  // order in which they come.
  Input::InjectTouchMoved(202, {750, 150});
  // x = 900 lies over Right, which spans 580 to 1080, yet Left hears this drag and the release
  // because the press began there.
  Input::InjectTouchMoved(101, {900, 120});  // leaves its area: still its press
  RouteFrame();
  // Ending where it last moved adds no further drag, just the up.
  Input::InjectTouchEnded(101, {900, 120});
  Input::InjectTouchMoved(202, {760, 150});
  RouteFrame();
  Input::InjectTouchEnded(202, {760, 150});
  RouteFrame();
  EXPECT_EQ(left->heard,
            (std::vector<std::string>{fmt::format("down#{}@100,100", a), fmt::format("drag#{}@900,120", a),
                                      fmt::format("up#{}@900,120", a)}));
  EXPECT_EQ(right->heard,
            (std::vector<std::string>{fmt::format("down#{}@700,100", b), fmt::format("drag#{}@750,150", b),
                                      fmt::format("drag#{}@760,150", b), fmt::format("up#{}@760,150", b)}));
}

TEST_F(UiTouchRoutingTest, AnyFingerClicksAndACanceledTouchDoesNot) {
  MakeButton("Buy", {0, 0, 500, 500});
  MakeButton("Sell", {580, 0, 500, 500});
  Input::InjectTouchBegan(1, {100, 100});  // held on Buy, not released
  Input::InjectTouchBegan(2, {700, 100});  // a second finger taps Sell
  RouteFrame();
  Input::InjectTouchEnded(2, {700, 100});
  RouteFrame();
  // Sell clicks although the first finger still holds Buy, so one press does not block another.
  EXPECT_EQ(clicks, (std::vector<std::string>{"Sell"}));

  Input::InjectTouchCanceled(1, {100, 100});
  RouteFrame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Sell"})) << "the system took the first finger away";
  // Both ends of the tap arrive before any frame has run. The two routed frames below leave room
  // for the down and the up to be handled separately, and the quick tap still clicks Buy.
  Input::InjectTouchBegan(3, {100, 100});
  Input::InjectTouchEnded(3, {100, 100});
  RouteFrame();
  RouteFrame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Sell", "Buy"}));
}

TEST_F(UiTouchRoutingTest, ACanceledTouchEndsItsAreasPress) {
  auto* area = MakeControl("Area", {0, 0, 500, 500})->AddComponent<RecordingArea>();
  Input::InjectTouchBegan(1, {100, 100});
  RouteFrame();
  // An area hears a cancel as an ordinary up at the cancelled position, with no drag to 120 before
  // it, so whatever it began on the down can be ended. A button's cancelled press, by contrast,
  // gives no click.
  Input::InjectTouchCanceled(1, {120, 100});
  RouteFrame();
  // The lone touch takes slot 0, whatever its system id.
  const int id = Input::TouchPointerId(0);
  EXPECT_EQ(area->heard,
            (std::vector<std::string>{fmt::format("down#{}@100,100", id), fmt::format("up#{}@120,100", id)}));
}

}  // namespace
