/*
 * These tests inject pointer events in window pixels and check which buttons and pointer areas
 * hear of them. Many call the router directly after polling input; others run whole engine frames,
 * where Start, Update and drawing take part. Buttons made by the fixture add their names to one
 * shared record, which grows over a test and is compared as a whole. The later tests attach a
 * renderer and check that taps are resolved against the element list that was last drawn, and that
 * this list follows changes without being rebuilt for nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiElementList.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRouter.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Records what an area hears, as "down@x,y" etc. (positions in pixels).
class RecordingArea : public PointerArea {
 public:
  std::vector<std::string> heard;
  std::vector<PointerEventData> data;
  void OnPointerDown(const PointerEventData& e) override { Record("down", e); }
  void OnDrag(const PointerEventData& e) override { Record("drag", e); }
  void OnPointerUp(const PointerEventData& e) override { Record("up", e); }

 private:
  // Adds to both lists together, so entry i of `data` holds the full event behind entry i of
  // `heard`. Whole coordinates print without decimals, as in "down@100,100".
  void Record(const char* what, const PointerEventData& e) {
    heard.push_back(fmt::format("{}@{},{}", what, e.position.x, e.position.y));
    data.push_back(e);
  }
};

// Wires its button in Start, as the game's offers and panels do.
class WiredInStart : public MonoBehaviour {
 public:
  // A click that is routed before Start has run finds no listener and is not counted, which is
  // what the test using this class looks for.
  void Start() override {
    GetComponent<Button>()->onClick.AddListener([this] { ++clicks; });
  }
  int clicks = 0;
};

// Shows `target` from its first Update, as game code shows an offer during a frame.
class Shower : public MonoBehaviour {
 public:
  // The activeSelf check makes this act only while the target is hidden. Without a target it does
  // nothing.
  void Update() override {
    if (target && !target->activeSelf()) target->SetActive(true);
  }
  // Not owned; the test sets it after adding the component and before the first frame.
  GameObject* target = nullptr;
};

class UiRoutingTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
  }

  static GameObject* MakeCanvas(const char* name = "Canvas", int order = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<UiRect>();
    go->AddComponent<Canvas>()->SetSortingOrder(order);
    return go;
  }
  // A control pinned to the bottom-left corner of its parent at `r`.
  static GameObject* MakeControl(const char* name, GameObject* parent, Rect r) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rect = go->AddComponent<UiRect>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {r.x, r.y};
    rect->sizeDelta = {r.width, r.height};
    return go;
  }
  Button* MakeButton(const char* name, GameObject* parent, Rect r) {
    GameObject* go = MakeControl(name, parent, r);
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    // This listener is added before those a test adds, so the name is recorded even when a later
    // listener throws or switches input off. It keeps the bare `name` pointer, so callers must
    // pass a string that outlives the button, such as a literal.
    button->onClick.AddListener([this, name] { clicks.push_back(name); });
    return button;
  }

  // One frame of input as the engine delivers it: poll, then route.
  static void RouteFrame() {
    Input::BeginFrame();
    UiRouter::Route();
  }
  // Press and release go through separate routings, so the router has to remember the pressed
  // button from one to the next.
  static void Tap(Vector2 at) {
    Input::InjectPointerDown(0, at);
    RouteFrame();
    Input::InjectPointerUp(0, at);
    RouteFrame();
  }

  // Names of the clicked fixture buttons, in order. Steps that must not click are proven by the
  // absence of an entry.
  std::vector<std::string> clicks;
};

using Clicks = std::vector<std::string>;

TEST_F(UiRoutingTest, AClickGoesToTheTopmostButtonUnderThePointer) {
  GameObject* canvas = MakeCanvas();
  MakeButton("Lower", canvas, {100, 100, 300, 300});
  MakeButton("Upper", canvas, {300, 300, 300, 300});  // a later sibling: drawn on top
  // The buttons overlap from 300 to 400 on both axes, so this point lies on both and the second
  // one made must win. The next point lies on Lower only.
  Tap({350, 350});
  Tap({150, 150});
  Tap({700, 100});  // on nothing
  EXPECT_EQ(clicks, (Clicks{"Upper", "Lower"}));
  EXPECT_EQ(EventSystem::current(), nullptr) << "without a dispatcher input is routed anyway";
}

TEST_F(UiRoutingTest, ALabelOnAButtonPassesTheClickToTheButton) {
  GameObject* canvas = MakeCanvas();
  Button* button = MakeButton("Buy", canvas, {100, 100, 300, 120});
  GameObject* label = MakeControl("Price", button->gameObject(), {0, 0, 300, 120});
  // The label covers the whole button and is made a target, so the tap hits the text first and has
  // to pass from there to the button on its parent.
  label->AddComponent<Text>()->SetRaycastTarget(true);
  Tap({150, 150});
  EXPECT_EQ(clicks, (Clicks{"Buy"}));
}

TEST_F(UiRoutingTest, AnOverlappingPanelBlocksUnlessItLetsPointersThrough) {
  GameObject* canvas = MakeCanvas();
  MakeButton("Buy", canvas, {100, 100, 300, 300});
  GameObject* panel = MakeControl("Panel", canvas, {0, 0, 1080, 1080});
  auto* image = panel->AddComponent<Image>();
  image->SetColor(Color::Clear());  // invisible, and still covering
  Tap({200, 200});
  EXPECT_TRUE(clicks.empty());

  image->SetRaycastTarget(false);
  Tap({200, 200});
  // Made a target again before the group is added, so from here on only the group decides whether
  // the panel blocks.
  image->SetRaycastTarget(true);
  panel->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  Tap({200, 200});
  panel->GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);
  // An alpha of zero on a group lets pointers through even though the group blocks raycasts,
  // unlike the clear colour on the image above, which still covers.
  panel->GetComponent<CanvasGroup>()->SetAlpha(0.0f);
  Tap({200, 200});
  panel->GetComponent<CanvasGroup>()->SetAlpha(0.5f);
  Tap({200, 200});
  // Three of the five taps get through: with the image no target, with the group not blocking, and
  // with the group's alpha at zero.
  EXPECT_EQ(clicks, (Clicks{"Buy", "Buy", "Buy"})) << "the half-visible panel blocks again";
  panel->SetActive(false);
  // An inactive panel is out of the way altogether, whatever its image and group say.
  Tap({200, 200});
  EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(UiRoutingTest, AButtonThatIsNotInteractableTakesNoClickAndStillCovers) {
  GameObject* canvas = MakeCanvas();
  // Fills the screen behind the other button, so a tap that falls through shows up as "Background"
  // rather than as nothing.
  MakeButton("Background", canvas, {0, 0, 1080, 1920});
  Button* upgrade = MakeButton("Upgrade", canvas, {100, 100, 300, 120});
  upgrade->SetInteractable(false);
  Tap({150, 150});
  EXPECT_TRUE(clicks.empty()) << "neither the greyed-out button nor the background beneath it";
  EXPECT_EQ(upgrade->CurrentTint(), upgrade->disabledColor());

  upgrade->SetInteractable(true);
  Tap({150, 150});
  auto* group = upgrade->gameObject()->AddComponent<CanvasGroup>();
  // The button's own flag is still on; the group on the same object overrides it.
  group->SetInteractable(false);
  EXPECT_FALSE(upgrade->IsInteractable());
  Tap({150, 150});
  // A disabled group no longer counts, so the button takes clicks again and the second "Upgrade"
  // is recorded.
  group->SetEnabled(false);
  Tap({150, 150});
  upgrade->SetEnabled(false);
  Tap({150, 150});  // a disabled button takes nothing, and its image still covers
  // With button and image both off, nothing on this object covers the background any more, and the
  // tap reaches it.
  upgrade->GetComponent<Image>()->SetEnabled(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, (Clicks{"Upgrade", "Upgrade", "Background"}));
}

TEST_F(UiRoutingTest, AClickNeedsPressAndReleaseOnTheSameInteractableButton) {
  GameObject* canvas = MakeCanvas();
  Button* a = MakeButton("A", canvas, {0, 0, 200, 200});
  MakeButton("B", canvas, {400, 0, 200, 200});

  Input::InjectPointerDown(0, {100, 100});
  RouteFrame();
  Input::InjectPointerUp(0, {500, 100});
  RouteFrame();
  EXPECT_TRUE(clicks.empty()) << "pressed on A, released on B";

  // Four events are handled in one routing. The pointer passes over B, but press and release both
  // find A, and that is all a click depends on.
  Input::InjectPointerDown(0, {100, 100});
  Input::InjectPointerMove({500, 100});
  Input::InjectPointerMove({150, 120});
  Input::InjectPointerUp(0, {150, 120});
  RouteFrame();
  EXPECT_EQ(clicks, (Clicks{"A"})) << "left and came back within one press";

  Input::InjectPointerDown(0, {100, 100});
  RouteFrame();
  a->SetInteractable(false);
  a->SetInteractable(true);  // no effect: only the ends count
  // The button must be there at the release: it is hidden by then, so the press gives no click. It
  // is shown again afterwards only for the next step.
  a->gameObject()->SetActive(false);
  Input::InjectPointerUp(0, {100, 100});
  RouteFrame();
  a->gameObject()->SetActive(true);
  EXPECT_EQ(clicks.size(), 1u) << "hidden before the release";

  // Pointer 1 presses and releases on an interactable button, so its number alone is the reason
  // that nothing is clicked.
  Input::InjectPointerDown(1, {100, 100});
  Input::InjectPointerUp(1, {100, 100});
  RouteFrame();
  EXPECT_EQ(clicks.size(), 1u) << "only the primary pointer clicks";
}

TEST_F(UiRoutingTest, NothingIsRoutedWhileTheCurrentDispatcherIsOff) {
  GameObject* canvas = MakeCanvas();
  MakeButton("Buy", canvas, {100, 100, 300, 300});
  GameObject* dispatcher = GameObject::Create("EventSystem");
  auto* events = dispatcher->AddComponent<EventSystem>();
  ASSERT_EQ(EventSystem::current(), events);

  Tap({200, 200});
  events->SetEnabled(false);
  EXPECT_EQ(EventSystem::current(), events) << "a disabled dispatcher stays current";
  Tap({200, 200});
  events->SetEnabled(true);
  // The component is enabled again but its object is inactive, which stops routing just the same.
  dispatcher->SetActive(false);
  Tap({200, 200});
  dispatcher->SetActive(true);
  Tap({200, 200});
  // Four taps, of which only the first and the last find the dispatcher both enabled and active.
  EXPECT_EQ(clicks, (Clicks{"Buy", "Buy"}));

  // A press in flight when input goes off never becomes a click, even after input returns.
  Input::InjectPointerDown(0, {200, 200});
  RouteFrame();
  events->SetEnabled(false);
  // This routing with input off is what makes the router drop the press. The later release then
  // has no press to pair with, although it lands on the same button.
  RouteFrame();
  events->SetEnabled(true);
  Input::InjectPointerUp(0, {200, 200});
  RouteFrame();
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(UiRoutingTest, AHandlerThatSwitchesInputOffDropsTheRestOfTheFrame) {
  GameObject* canvas = MakeCanvas();
  auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  Button* bonus = MakeButton("Bonus", canvas, {0, 0, 200, 200});
  // Runs after the fixture's own listener, so "Bonus" is recorded before input goes off.
  bonus->onClick.AddListener([] { EventSystem::current()->SetEnabled(false); });
  MakeButton("Other", canvas, {400, 0, 200, 200});
  Input::InjectPointerDown(0, {100, 100});
  Input::InjectPointerUp(0, {100, 100});
  Input::InjectPointerDown(0, {500, 100});
  Input::InjectPointerUp(0, {500, 100});
  // Both taps are already waiting in this one frame. The second is dropped because the first one's
  // handler has disabled the dispatcher by the time it is reached, so its state has to be checked
  // between events and not once per frame.
  RouteFrame();
  EXPECT_EQ(clicks, (Clicks{"Bonus"}));
  EXPECT_FALSE(events->enabled());
}

TEST_F(UiRoutingTest, CanvasesStackBySortingOrderAndHiddenOnesTakeNothing) {
  GameObject* front = MakeCanvas("Front", 5);
  MakeButton("FrontButton", front, {0, 0, 500, 500});
  GameObject* back = MakeCanvas("Back", 0);  // created later, but lower
  MakeButton("BackButton", back, {0, 0, 500, 500});
  Tap({100, 100});
  // Raises the canvas from 0 to 9, above the other at 5, so the same tap now goes to its button.
  back->GetComponent<Canvas>()->SetSortingOrder(9);
  Tap({100, 100});
  back->GetComponent<Canvas>()->SetEnabled(false);
  Tap({100, 100});
  // The back canvas is disabled and this one has faded to zero, so the last tap finds nothing and
  // the record stays at three entries.
  front->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
  Tap({100, 100});
  EXPECT_EQ(clicks, (Clicks{"FrontButton", "BackButton", "FrontButton"}));
}

TEST_F(UiRoutingTest, ScreenPixelsAreMappedThroughTheLetterbox) {
  Screen::SetWidth(2160);  // reference area centred, 540 pixels of bar on each side
  Screen::SetHeight(1920);
  GameObject* canvas = MakeCanvas();
  MakeButton("Corner", canvas, {0, 0, 100, 100});
  Tap({50, 50});  // in the bar
  // Pixel 590 minus the bar of 540 is reference x 50, inside the 100-unit button. Pixel 50 in the
  // tap before lies left of the reference area.
  Tap({590, 50});
  EXPECT_EQ(clicks, (Clicks{"Corner"}));
  Screen::SetWidth(540);  // half size: one pixel is two units
  Screen::SetHeight(960);
  // The scale is now 0.5, so pixel 40 is unit 80, still inside the button.
  Tap({40, 40});
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(UiRoutingTest, APointerAreaHearsDownDragAndUpOfThePressThatBeganOnIt) {
  GameObject* canvas = MakeCanvas();
  auto* area = MakeControl("Area", canvas, {0, 0, 500, 500})->AddComponent<RecordingArea>();
  Input::InjectPointerDown(0, {100, 100});
  Input::InjectPointerMove({100, 100});  // no movement, no drag
  Input::InjectPointerMove({150, 90});
  RouteFrame();
  // The area keeps the press it received, so it hears this drag and the release although both are
  // far outside its rectangle.
  Input::InjectPointerMove({900, 900});  // outside the area, still its press
  Input::InjectPointerUp(0, {900, 900});
  RouteFrame();
  Input::InjectPointerDown(0, {800, 800});  // a press elsewhere is not its own
  // Released over the area, but the press began elsewhere, so the area hears neither of the two.
  Input::InjectPointerUp(0, {100, 100});
  RouteFrame();
  EXPECT_EQ(area->heard,
            (std::vector<std::string>{"down@100,100", "drag@150,90", "drag@900,900", "up@900,900"}));
  ASSERT_EQ(area->data.size(), 4u);
  EXPECT_EQ(area->data[1].pressPosition, (Vector2{100, 100}));
  // The delta runs from the previous position to this one: (150, 90) - (100, 100) = (50, -10).
  EXPECT_EQ(area->data[1].delta, (Vector2{50, -10}));
  // The up event still carries the point where the press began, not that of the last drag.
  EXPECT_EQ(area->data[3].pressPosition, (Vector2{100, 100}));
  EXPECT_EQ(area->data[3].pointerId, 0);
}

TEST_F(UiRoutingTest, APressEndsForItsAreaWhenInputGoesOff) {
  GameObject* canvas = MakeCanvas();
  auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  auto* area = MakeControl("Area", canvas, {0, 0, 500, 500})->AddComponent<PointerArea>();
  std::vector<Vector2> ups;
  area->onPointerUp.AddListener([&](const PointerEventData& e) { ups.push_back(e.position); });
  Input::InjectPointerDown(0, {100, 100});
  Input::InjectPointerMove({120, 130});
  RouteFrame();
  events->SetEnabled(false);
  // The router ends the press itself in this frame: the area gets its up at the last known
  // position, (120, 130), without a release from the pointer.
  RouteFrame();
  EXPECT_EQ(ups, (std::vector<Vector2>{{120, 130}}));
  // The real release arrives afterwards and is routed with input back on. It must not produce a
  // second up.
  Input::InjectPointerUp(0, {120, 130});
  events->SetEnabled(true);
  RouteFrame();
  EXPECT_EQ(ups.size(), 1u) << "the press ended once";
}

TEST_F(UiRoutingTest, AFailingHandlerIsLoggedAndRoutingGoesOn) {
  GameObject* canvas = MakeCanvas();
  Button* broken = MakeButton("Broken", canvas, {0, 0, 200, 200});
  // Thrown after the fixture's listener has recorded "Broken", which is why that name is still in
  // the result.
  broken->onClick.AddListener([] { throw std::runtime_error("out of food"); });
  MakeButton("Fine", canvas, {400, 0, 200, 200});
  Input::InjectPointerDown(0, {100, 100});
  Input::InjectPointerUp(0, {100, 100});
  Input::InjectPointerDown(0, {500, 100});
  Input::InjectPointerUp(0, {500, 100});
  RouteFrame();
  // "Fine" was pressed later in the same frame, so the exception must be caught around the handler
  // and not around the whole routing.
  EXPECT_EQ(clicks, (Clicks{"Broken", "Fine"}));
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "Exception in onClick of Button on 'Broken': out of food"));
}

// The first tap on a control shown in the last frame reaches what the control set up in its Start.
TEST_F(UiRoutingTest, TheFirstTapOnAControlShownLastFrameIsNotLost) {
  GameObject* canvas = MakeCanvas();
  GameObject* offer = MakeControl("Offer", canvas, {100, 100, 300, 300});
  // Hidden before the components are added, so their Start waits until the offer is shown.
  offer->SetActive(false);
  offer->AddComponent<Image>();
  offer->AddComponent<Button>();
  auto* wired = offer->AddComponent<WiredInStart>();
  GameObject::Create("Screen")->AddComponent<Shower>()->target = offer;
  Frames(1);  // the offer is shown during this frame's Update; its Start is due next frame
  ASSERT_TRUE(offer->activeInHierarchy());
  // Confirms the situation the test is about: the offer is visible and its listener is not yet
  // attached.
  ASSERT_FALSE(wired->HasStarted());
  Input::InjectPointerDown(0, {200, 200});
  Input::InjectPointerUp(0, {200, 200});
  // In this frame Start has to run before the tap is routed; the other way round the click would
  // find no listener.
  Frames(1);
  EXPECT_EQ(wired->clicks, 1);
}

// Draws the interface through the engine's frame list and keeps what it drew.
class ListRecordingRenderer : public IFrameRenderer {
 public:
  void RenderFrame() override {
    const UiElementList* list = UiElementList::ForDrawing();
    drawnLists.push_back(list);
    // The count is copied while drawing because the list is later rebuilt in place, so reading it
    // through the kept pointer would give the newer number.
    drawnCount = list ? list->Elements().size() : 0;
  }
  // One entry per rendered frame, null where there was no list. The pointers serve to check which
  // list was drawn, not what it held.
  std::vector<const UiElementList*> drawnLists;
  size_t drawnCount = 0;
};

// The engine builds one list per frame before drawing; the drawer draws it and the next frame's
// taps are hit-tested against it, so a tap goes to what the player saw.
TEST_F(UiRoutingTest, TapsGoToTheInterfaceAsItWasLastDrawn) {
  ListRecordingRenderer renderer;
  engine->SetRenderer(&renderer);
  GameObject* canvas = MakeCanvas();
  MakeButton("Seen", canvas, {100, 100, 300, 300});
  Frames(1);
  ASSERT_EQ(renderer.drawnLists.size(), 1u);
  ASSERT_NE(renderer.drawnLists[0], nullptr) << "the engine built the list before drawing";
  EXPECT_EQ(renderer.drawnCount, 2u) << "the canvas and the button";
  EXPECT_EQ(UiElementList::LastDrawn(), renderer.drawnLists[0]) << "the router hit-tests the drawn list";

  MakeButton("Unseen", canvas, {100, 100, 300, 300});  // on top, but made after the frame was drawn
  Input::InjectPointerDown(0, {200, 200});
  Input::InjectPointerUp(0, {200, 200});
  // The tap is routed before this frame draws, against the list of the frame before, which does
  // not hold the new button. The frame then draws the canvas and both buttons, hence the count of
  // 3.
  Frames(1);
  EXPECT_EQ(clicks, (Clicks{"Seen"}));
  EXPECT_EQ(renderer.drawnLists.back(), renderer.drawnLists.front()) << "one shared list, rebuilt in place";
  EXPECT_EQ(renderer.drawnCount, 3u) << "drawn from the next frame on";

  engine->SetRenderer(nullptr);
  // This frame passes without drawing, so there is no drawn list left to hit-test. The next tap is
  // resolved against the current objects, where the newer button lies on top.
  Frames(1);
  EXPECT_EQ(UiElementList::LastDrawn(), nullptr) << "a frame ran since the last drawing";
  Input::InjectPointerDown(0, {200, 200});
  Input::InjectPointerUp(0, {200, 200});
  Frames(1);
  EXPECT_EQ(clicks, (Clicks{"Seen", "Unseen"})) << "without drawing, the interface as it is now";
}

// The list is kept between routings and drawings and built again only after a change: every change
// that moves, shows, hides, stacks or makes a control is seen by the very next tap, whether the
// router builds its own list or hit-tests the drawn one.
class UiListFreshnessTest : public UiRoutingTest, public ::testing::WithParamInterface<bool> {
 public:  // for the cases' functions
  using UiRoutingTest::clicks;
  using UiRoutingTest::MakeButton;
  // A top-level canvas, destroyed after the case.
  GameObject* Canvas(const char* name, int order) {
    roots.push_back(MakeCanvas(name, order));
    return roots.back();
  }
  // One tap at {100, 100} (pixels and reference units match at the default screen): what it
  // clicked, or "" for nothing.
  std::string TapAndSee(bool drawn) {
    // The record keeps growing, so its length before the tap tells a new click from an older one.
    const size_t before = clicks.size();
    Input::InjectPointerDown(0, {100, 100});
    Input::InjectPointerUp(0, {100, 100});
    if (drawn)
      Frames(1);
    else
      RouteFrame();
    return clicks.size() > before ? clicks.back() : std::string();
  }
  // Top-level canvases made by the current case. Everything a case creates hangs below one of
  // them, so destroying them clears the scene.
  std::vector<GameObject*> roots;
};

TEST_P(UiListFreshnessTest, EveryChangeIsSeenByTheNextTap) {
  const bool drawn = GetParam();
  ListRecordingRenderer renderer;
  if (drawn) engine->SetRenderer(&renderer);
  using T = UiListFreshnessTest;
  // Each case adds B (or what holds it) beside A, which covers the tap from a canvas of order 0;
  // `before` and `after` are what the taps before and after the change click.
  struct Case {
    const char* name;
    // Returns the object that `change` will receive as `b`. That is the button in many cases, but
    // the panel or canvas around it where that is what changes.
    std::function<GameObject*(T& t, GameObject* canvas)> arrange;
    std::function<void(T& t, GameObject* b, GameObject* canvas)> change;
    const char* before;
    const char* after;
  };
  // Buttons made through this helper are named "B", so the click record shows whether the tap went
  // to the added button or to A.
  auto button = [](T& t, GameObject* parent, Rect r) { return t.MakeButton("B", parent, r)->gameObject(); };
  const std::vector<Case> cases = {
      {"shown",
       [&](T& t, GameObject* c) {
         GameObject* b = button(t, c, {0, 0, 200, 200});
         // Hidden from the start, so the first list is built without it and showing it has to lead
         // to a new one.
         b->SetActive(false);
         return b;
       },
       [](T&, GameObject* b, GameObject*) { b->SetActive(true); }, "A", "B"},
      {"hidden",
       [&](T& t, GameObject* c) {
         return button(t, c, {0, 0, 200, 200});
       },
       [](T&, GameObject* b, GameObject*) { b->SetActive(false); }, "B", "A"},
      {"parent hidden",
       [&](T& t, GameObject* c) {
         // The panel has no image and takes no taps itself; hiding it must remove the button
         // beneath it in the tree.
         GameObject* panel = MakeControl("Panel", c, {0, 0, 1080, 1920});
         button(t, panel, {0, 0, 200, 200});
         return panel;
       },
       [](T&, GameObject* panel, GameObject*) { panel->SetActive(false); }, "B", "A"},
      {"moved",
       [&](T& t, GameObject* c) {
         return button(t, c, {600, 600, 200, 200});
       },
       [](T&, GameObject* b, GameObject*) {
         // B spanned 600 to 800 and now spans 50 to 250, which includes the tap at 100.
         b->GetComponent<UiRect>()->anchoredPosition = {50, 50};
       },
       "A", "B"},
      {"resized",
       [&](T& t, GameObject* c) {
         return button(t, c, {50, 50, 10, 10});
       },
       [](T&, GameObject* b, GameObject*) {
         // B reached only from 50 to 60 and now reaches 150, so it covers the tap without having
         // moved.
         b->GetComponent<UiRect>()->sizeDelta = {100, 100};
       },
       "A", "B"},
      {"scaled",
       [&](T& t, GameObject* c) {
         return button(t, c, {50, 50, 10, 10});
       },
       [](T&, GameObject* b, GameObject*) {
         // The scale acts about the pivot at the lower-left corner, so the 10-unit button grows
         // from 50 to 150. Its UiRect is not touched; the change is in the transform alone.
         b->transform()->SetLocalScale({10, 10, 1});
       },
       "A", "B"},
      {"parent moved",
       [&](T& t, GameObject* c) {
         GameObject* panel = MakeControl("Panel", c, {600, 600, 300, 300});
         button(t, panel, {0, 0, 200, 200});
         return panel;
       },
       [](T&, GameObject* panel, GameObject*) {
         // Only the panel's rectangle changes. The button's own values stay the same, yet it moves
         // along from 600 to 0.
         panel->GetComponent<UiRect>()->anchoredPosition = {0, 0};
       },
       "A", "B"},
      {"re-parented on top",
       [&](T& t, GameObject*) {
         // A canvas of order -1 lies beneath A's canvas. The change moves B into A's canvas as a
         // later sibling, where it is drawn over A.
         return button(t, t.Canvas("Back", -1), {0, 0, 200, 200});
       },
       [](T&, GameObject* b, GameObject* c) { b->transform()->SetParent(c->transform(), false); }, "A", "B"},
      {"destroyed",
       [&](T& t, GameObject* c) {
         // Destroyed at once by the change, so the list must not go on offering an object that no
         // longer exists.
         return button(t, c, {0, 0, 200, 200});
       },
       [](T&, GameObject* b, GameObject*) { DestroyImmediate(b); }, "B", "A"},
      {"canvas raised",
       [&](T& t, GameObject*) {
         // The canvas itself is returned because its order is what changes, from below A's canvas
         // to above it.
         GameObject* back = t.Canvas("Back", -1);
         button(t, back, {0, 0, 200, 200});
         return back;
       },
       [](T&, GameObject* back, GameObject*) { back->GetComponent<engine::Canvas>()->SetSortingOrder(9); },
       "A", "B"},
      {"canvas switched off",
       [&](T& t, GameObject*) {
         GameObject* over = t.Canvas("Over", 5);
         button(t, over, {0, 0, 200, 200});
         return over;
       },
       [](T&, GameObject* over, GameObject*) { over->GetComponent<engine::Canvas>()->SetEnabled(false); },
       "B", "A"},
      {"faded out",
       [&](T& t, GameObject* c) {
         GameObject* b = button(t, c, {0, 0, 200, 200});
         b->AddComponent<CanvasGroup>();
         return b;
       },
       [](T&, GameObject* b, GameObject*) { b->GetComponent<CanvasGroup>()->SetAlpha(0.0f); }, "B", "A"},
      {"lets pointers through",
       [&](T& t, GameObject* c) {
         GameObject* b = button(t, c, {0, 0, 200, 200});
         b->AddComponent<CanvasGroup>();
         return b;
       },
       [](T&, GameObject* b, GameObject*) { b->GetComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, "B",
       "A"},
      {"no longer a target",
       [](T&, GameObject* c) {
         GameObject* b = MakeControl("B", c, {0, 0, 200, 200});
         // There is no button here, so the first tap is swallowed and gives "". Once the image is
         // no target, the tap falls through to A.
         b->AddComponent<Image>();  // covers, takes nothing
         return b;
       },
       [](T&, GameObject* b, GameObject*) { b->GetComponent<Image>()->SetRaycastTarget(false); }, "", "A"},
      {"became a button",
       [](T&, GameObject* c) {
         GameObject* b = MakeControl("B", c, {0, 0, 200, 200});
         // With its image no target, B takes nothing until the button is added, which shows that a
         // button is hit even without a target image.
         b->AddComponent<Image>()->SetRaycastTarget(false);
         return b;
       },
       [](T& t, GameObject* b, GameObject*) {
         // This button does not come from MakeButton, so it has to write its name to the record
         // itself.
         b->AddComponent<Button>()->onClick.AddListener([&t] { t.clicks.push_back("B"); });
       },
       "A", "B"},
      {"button switched off",
       [&](T& t, GameObject* c) {
         GameObject* b = button(t, c, {0, 0, 200, 200});
         // An image that is a target would go on covering A after the button is disabled. Turned
         // off here, it leaves the button alone to decide.
         b->GetComponent<Image>()->SetRaycastTarget(false);
         return b;
       },
       [](T&, GameObject* b, GameObject*) { b->GetComponent<Button>()->SetEnabled(false); }, "B", "A"},
      {"screen widened",  // the tap lands in the letterbox's bar
       [&](T& t, GameObject* c) {
         // At a width of 2160 the reference area starts at pixel 540, so the tap at pixel 100
         // misses both buttons and the result is "".
         return button(t, c, {0, 0, 200, 200});
       },
       [](T&, GameObject*, GameObject*) { Screen::SetWidth(2160); }, "B", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back for each case, since a case may change the window size and the tap position relies
    // on pixels matching reference units.
    Screen::SetWidth(1080);
    Screen::SetHeight(1920);
    GameObject* canvas = Canvas("Canvas", 0);
    MakeButton("A", canvas, {0, 0, 500, 500});
    GameObject* b = c.arrange(*this, canvas);
    // A tap is hit-tested against what was drawn before it, so the arrangement has to be drawn
    // once first. When routing only, the tap itself makes the router look at the current state.
    if (drawn) Frames(1);
    EXPECT_EQ(TapAndSee(drawn), c.before);
    c.change(*this, b, canvas);
    if (drawn) Frames(1);  // drawn with the change; the next frame's tap goes to what was drawn
    EXPECT_EQ(TapAndSee(drawn), c.after);
    // Immediate, so that no control of this case is still there to cover those of the next one.
    for (GameObject* root : roots) DestroyImmediate(root);
    roots.clear();
  }
}

// Runs the whole table twice, once for the router's own list and once for the drawn one.
INSTANTIATE_TEST_SUITE_P(RoutedAndDrawn, UiListFreshnessTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Drawn" : "Routed"; });

// One build per change: frames and taps over an unchanged interface reuse the list.
TEST_F(UiRoutingTest, AnUnchangedInterfaceIsBuiltOnce) {
  ListRecordingRenderer renderer;
  engine->SetRenderer(&renderer);
  GameObject* canvas = MakeCanvas();
  Button* button = MakeButton("Button", canvas, {0, 0, 200, 200});
  Frames(1);
  // The list is rebuilt in place, so this pointer stays good for reading the counter throughout
  // the test.
  const UiElementList* list = UiElementList::LastDrawn();
  ASSERT_NE(list, nullptr);
  // Taken after the first drawn frame, so the build that first picked up the canvas and button is
  // not counted below.
  const uint64_t builds = list->BuildCount();
  for (int i = 0; i < 10; ++i) {
    // Pressing and clicking a button must not count as a change to the list either, not only
    // standing still.
    Input::InjectPointerDown(0, {100, 100});
    Input::InjectPointerUp(0, {100, 100});
    Frames(1);
  }
  EXPECT_EQ(clicks.size(), 10u);
  EXPECT_EQ(list->BuildCount(), builds);
  button->GetComponent<UiRect>()->anchoredPosition = {10, 10};
  // The move costs one build in the first of these frames; the other two must reuse it, so the
  // counter rises by exactly 1.
  Frames(3);
  EXPECT_EQ(list->BuildCount(), builds + 1);
}

}  // namespace
