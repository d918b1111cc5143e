/*
 * Checks how injected key, button and pointer events turn into per-frame state. Events wait in
 * Input until BeginFrame, which then publishes held, down and up reads, the pointer position and
 * the ordered event list for that frame. Keys and mouse buttons share one scenario table, run
 * through small function wrappers, while the later tests cover ordering, range checks, buffer
 * reuse and reset. The tests call BeginFrame directly, and MakeEngine gives a fresh state where
 * one test runs many cases.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

using InputTest = testsupport::EngineTest;

// One switch (a key or a button) seen through its three reads, with its two injections.
struct Switch {
  std::string name;
  // True injects a press and false a release. The wrapper hides whether the switch is a key or a
  // mouse button, so the scenarios need no knowledge of it.
  std::function<void(bool down)> inject;
  std::function<bool()> held, down, up;
};

std::vector<Switch> Switches() {
  auto key = [](KeyCode k, std::string name) {
    return Switch{std::move(name), [k](bool d) { d ? Input::InjectKeyDown(k) : Input::InjectKeyUp(k); },
                  [k] { return Input::GetKey(k); }, [k] { return Input::GetKeyDown(k); },
                  [k] { return Input::GetKeyUp(k); }};
  };
  auto button = [](int b) {
    return Switch{"button " + std::to_string(b),
                  [b](bool d) {
                    // A button event needs a position as well. It is the same for press and
                    // release, because these scenarios look only at the edges.
                    d ? Input::InjectPointerDown(b, {1, 2}) : Input::InjectPointerUp(b, {1, 2});
                  },
                  [b] { return Input::GetMouseButton(b); }, [b] { return Input::GetMouseButtonDown(b); },
                  [b] { return Input::GetMouseButtonUp(b); }};
  };
  return {key(KeyCode::A, "A"), key(KeyCode::Space, "Space"), key(KeyCode::RightAlt, "RightAlt"), button(0),
          button(2)};
}

// Events before a frame ("D" press, "U" release), then what the frame reports.
struct Frame {
  // Applied from left to right before BeginFrame. An empty string is a frame in which nothing new
  // arrives, which shows how long an edge lasts.
  const char* events;
  bool held, down, up;
};

struct Scenario {
  const char* name;
  std::vector<Frame> frames;
};

TEST_F(InputTest, EdgesAcrossFrames) {
  // A frame reports at most one edge per switch, and a second change waits for the next frame.
  // With "D" then "UD", frame 2 reads up only, frame 3 reads held and down for the second press,
  // and frame 4 reads held alone. With "DUDU" the second tap adds nothing: frame 1 shows down,
  // frame 2 shows up, and frame 3 is quiet.
  const Scenario scenarios[] = {
      {"press, hold, release", {{"D", 1, 1, 0}, {"", 1, 0, 0}, {"U", 0, 0, 1}, {"", 0, 0, 0}}},
      {"tap within one frame shows Down, then Up next frame",
       {{"DU", 1, 1, 0}, {"", 0, 0, 1}, {"", 0, 0, 0}}},
      {"release and press again within one frame",
       {{"D", 1, 1, 0}, {"UD", 0, 0, 1}, {"", 1, 1, 0}, {"", 1, 0, 0}}},
      {"tap then press again before the next frame", {{"DU", 1, 1, 0}, {"D", 0, 0, 1}, {"", 1, 1, 0}}},
      {"auto-repeat presses change nothing", {{"D", 1, 1, 0}, {"DD", 1, 0, 0}, {"U", 0, 0, 1}}},
      {"a release without a press changes nothing", {{"U", 0, 0, 0}, {"", 0, 0, 0}}},
      {"double tap within one frame merges", {{"DUDU", 1, 1, 0}, {"", 0, 0, 1}, {"", 0, 0, 0}}},
  };
  for (const Switch& sw : Switches()) {
    for (const Scenario& scenario : scenarios) {
      // Without a new engine, a switch left held by one scenario, such as the
      // release-and-press-again one, would leak its state into the next.
      MakeEngine({});  // nothing held, no events
      int index = 0;
      for (const Frame& frame : scenario.frames) {
        // Any letter other than 'D' counts as a release.
        for (const char* e = frame.events; *e; ++e) sw.inject(*e == 'D');
        Input::BeginFrame();
        ++index;
        SCOPED_TRACE(sw.name + ": " + scenario.name + ", frame " + std::to_string(index));
        EXPECT_EQ(sw.held(), frame.held);
        EXPECT_EQ(sw.down(), frame.down);
        EXPECT_EQ(sw.up(), frame.up);
      }
    }
  }
}

TEST_F(InputTest, EventsStayInvisibleUntilTheFrameBegins) {
  Input::InjectKeyDown(KeyCode::F12);
  Input::InjectPointerDown(0, {10, 20});
  EXPECT_FALSE(Input::GetKey(KeyCode::F12));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The position is held back like the buttons, so it still has its initial value although a press
  // at (10, 20) is already queued.
  EXPECT_EQ(Input::MousePosition(), Vector2());
  EXPECT_TRUE(Input::PointerEventsThisFrame().empty());
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::F12));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), Vector2(10, 20));
}

TEST_F(InputTest, KeysAreIndependent) {
  Input::InjectKeyDown(KeyCode::Digit5);
  Input::BeginFrame();
  for (size_t i = 0; i < kKeyCodeCount; ++i) {
    auto key = static_cast<KeyCode>(i);
    // The loop checks every code below kKeyCodeCount, so a press that spilled over into another
    // key's state would be caught with its index.
    EXPECT_EQ(Input::GetKey(key), key == KeyCode::Digit5) << i;
  }
  // Codes outside the enumeration read as never pressed.
  EXPECT_FALSE(Input::GetKey(KeyCode::Count));
  // Injecting a code outside the enumeration has to be tolerated too, not just reading one.
  Input::InjectKeyDown(static_cast<KeyCode>(-1));
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(-1)));
}

TEST_F(InputTest, PointerEventsArriveInOrderPerFrame) {
  Input::InjectPointerMove({1, 1});
  Input::InjectPointerDown(0, {2, 2});
  Input::InjectPointerDown(0, {2, 3});  // already held: no second Down
  Input::InjectPointerMove({3, 4});
  Input::InjectPointerUp(0, {5, 6});
  Input::BeginFrame();
  auto events = Input::PointerEventsThisFrame();
  // Five injections give four events, because the repeated press of button 0 is dropped.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, PointerEvent::Move);
  // A Move belongs to no button, so it carries -1 and the mouse's own pointer id. Down and Up
  // carry the button number as their pointer id.
  EXPECT_EQ(events[0].button, -1);
  EXPECT_EQ(events[0].pointerId, Input::kMousePointerId);
  EXPECT_EQ(events[1].kind, PointerEvent::Down);
  EXPECT_EQ(events[1].button, 0);
  EXPECT_EQ(events[1].pointerId, 0);
  EXPECT_EQ(events[1].position, Vector2(2, 2));
  EXPECT_EQ(events[2].kind, PointerEvent::Move);
  EXPECT_EQ(events[2].position, Vector2(3, 4));
  EXPECT_EQ(events[3].kind, PointerEvent::Up);
  EXPECT_EQ(events[3].position, Vector2(5, 6));
  EXPECT_EQ(Input::MousePosition(), Vector2(5, 6));

  Input::InjectPointerDown(1, {7, 8});
  Input::BeginFrame();
  events = Input::PointerEventsThisFrame();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, PointerEvent::Down);
  EXPECT_EQ(events[0].button, 1);
  EXPECT_EQ(events[0].pointerId, 1);

  Input::BeginFrame();
  EXPECT_TRUE(Input::PointerEventsThisFrame().empty());
  EXPECT_EQ(Input::MousePosition(), Vector2(7, 8));  // the pointer stays where it was last seen
}

// The event storage alternates between two buffers. Odd frames must return the first address and
// even frames the second, over ten frames of 50 moves each. A buffer that was reallocated or
// replaced each frame could come back at a different address. The pointers are only compared, not
// read through.
TEST_F(InputTest, EventBuffersAreReusedOnceWarm) {
  auto frameWithEvents = [] {
    for (int i = 0; i < 50; ++i) Input::InjectPointerMove({static_cast<float>(i), 0});
    Input::BeginFrame();
    return Input::PointerEventsThisFrame().data();
  };
  const PointerEvent* first = frameWithEvents();
  const PointerEvent* second = frameWithEvents();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(frameWithEvents(), first);
    EXPECT_EQ(frameWithEvents(), second);
  }
}

TEST_F(InputTest, TheMouseIsNotATouch) {
  Input::InjectPointerDown(0, {0, 0});
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_TRUE(Input::Touches().empty());
}

TEST_F(InputTest, ButtonsOutsideTheRangeAreRefused) {
  // This local capture hides the fixture's log of the same name, so the count below covers only
  // messages from this test.
  ScopedLogCapture log;
  // These are the nearest values on either side of the valid range 0..2. A refused press must
  // leave the position alone as well, so (9, 9) does not show up in MousePosition.
  for (int button : {-1, 3}) {
    Input::InjectPointerDown(button, {9, 9});
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(button));
    EXPECT_FALSE(Input::GetMouseButtonDown(button));
    EXPECT_TRUE(Input::PointerEventsThisFrame().empty());
    EXPECT_EQ(Input::MousePosition(), Vector2());
  }
  // One message for each refused button. The reads with the same bad numbers add none, or the
  // count would be higher.
  EXPECT_EQ(log->Count("is not one of 0..2"), 2u);
}

TEST_F(InputTest, ANewEngineForgetsEverything) {
  Input::InjectKeyDown(KeyCode::Escape);
  Input::InjectPointerDown(0, {4, 4});
  Input::BeginFrame();
  // This move is still queued when the engine is replaced, so the test covers waiting events as
  // well as state that a frame has already published.
  Input::InjectPointerMove({5, 5});
  MakeEngine({});
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  // Forgetting a held key must not look like a release, so no up edge may appear either.
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::PointerEventsThisFrame().empty());
  EXPECT_EQ(Input::MousePosition(), Vector2());
}

}  // namespace
}  // namespace engine
