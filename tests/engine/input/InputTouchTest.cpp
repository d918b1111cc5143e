// Fingers on a touch screen: finger ids, phases across frames, pointer events and the primary pointer.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

using InputTouchTest = testsupport::EngineTest;

// The switch has no default label, so compilers that warn about unhandled enumerators can point
// out a phase added later. The return after it covers values outside the enumeration.
const char* PhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

// "fingerId:Phase@x,y" plus "+dx,dy" when the finger moved since the last frame.
std::vector<std::string> FrameTouches() {
  // The strings keep the order of Input::Touches(), so comparing the vectors also checks the order
  // in which fingers are listed.
  std::vector<std::string> out;
  for (const Touch& t : Input::Touches()) {
    std::string text = fmt::format("{}:{}@{},{}", t.fingerId, PhaseName(t.phase), t.position.x, t.position.y);
    // A zero delta is left out, so an expected string without a "+" part also asserts that the
    // delta is zero. A finger going from (50, 50) to (60, 45) reads "1:Moved@60,45+10,-5"; the
    // plus sign is a fixed separator, not the sign of x.
    if (t.deltaPosition != Vector2()) text += fmt::format("+{},{}", t.deltaPosition.x, t.deltaPosition.y);
    out.push_back(text);
  }
  return out;
}

// One backend event: 'B'egan, 'M'oved, 'E'nded or 'C'anceled, for a backend id, at a position.
struct TouchEvent {
  char kind;
  // The id is the backend's own number for the finger. It ties later events to the right touch and
  // differs from the fingerId the engine reports.
  int64_t id;
  Vector2 at;
};

void Inject(const TouchEvent& e) {
  // A letter other than these four injects nothing, so a typing mistake in a scenario shows up
  // only as a mismatch in the expected touches.
  switch (e.kind) {
    case 'B':
      Input::InjectTouchBegan(e.id, e.at);
      break;
    case 'M':
      Input::InjectTouchMoved(e.id, e.at);
      break;
    case 'E':
      Input::InjectTouchEnded(e.id, e.at);
      break;
    case 'C':
      Input::InjectTouchCanceled(e.id, e.at);
      break;
  }
}

struct TouchFrame {
  // Injected in this order before the frame begins.
  std::vector<TouchEvent> events;
  // What FrameTouches must return for that frame, in listing order. Empty means that no finger is
  // reported.
  std::vector<std::string> touches;
};

struct TouchScenario {
  const char* name;
  std::vector<TouchFrame> frames;
};

// A touch that starts and ends between two frames is spread over two. For B(1,1), M(2,2), E(3,3),
// the first frame gives "0:Began@3,3" with the latest position and no delta, and the next gives
// "0:Ended@3,3". An ended finger keeps its id until the frame reporting the end is over. So a
// finger lifted and pressed again within one frame becomes id 1 while id 0 is still Ended, whereas
// one pressed a frame later gets id 0 back.
TEST_F(InputTouchTest, EachFingerIsReportedOncePerFrameWithItsPhase) {
  // Backend ids are deliberately large: the engine numbers fingers itself.
  const TouchScenario scenarios[] = {
      {"two fingers, each its own finger id",
       {{{{'B', 700, {10, 10}}, {'B', 800, {50, 50}}}, {"0:Began@10,10", "1:Began@50,50"}},
        {{{'M', 800, {60, 45}}}, {"0:Stationary@10,10", "1:Moved@60,45+10,-5"}},
        {{{'E', 700, {12, 10}}}, {"0:Ended@12,10+2,0", "1:Stationary@60,45"}},
        {{}, {"1:Stationary@60,45"}}}},
      {"a tap between two frames is Began, then Ended",
       {{{{'B', 1, {1, 1}}, {'M', 1, {2, 2}}, {'E', 1, {3, 3}}}, {"0:Began@3,3"}},
        {{}, {"0:Ended@3,3"}},
        {{}, {}}}},
      {"a cancel ends the touch as Canceled",
       {{{{'B', 1, {1, 1}}}, {"0:Began@1,1"}}, {{{'C', 1, {1, 1}}}, {"0:Canceled@1,1"}}, {{}, {}}}},
      {"a second Began for a finger that is down moves it",
       {{{{'B', 1, {1, 1}}}, {"0:Began@1,1"}}, {{{'B', 1, {4, 1}}}, {"0:Moved@4,1+3,0"}}}},
      {"moves and ends of fingers that are not down are ignored",
       {{{{'M', 5, {1, 1}}, {'E', 5, {1, 1}}, {'C', 6, {1, 1}}}, {}},
        {{{'B', 5, {2, 2}}, {'E', 5, {2, 2}}}, {"0:Began@2,2"}},
        {{{'E', 5, {9, 9}}, {'M', 5, {9, 9}}}, {"0:Ended@2,2"}}}},
      {"the lowest free finger id is reused, listed in touch-down order",
       {{{{'B', 1, {1, 0}}, {'B', 2, {2, 0}}, {'B', 3, {3, 0}}},
         {"0:Began@1,0", "1:Began@2,0", "2:Began@3,0"}},
        {{{'E', 1, {1, 0}}}, {"0:Ended@1,0", "1:Stationary@2,0", "2:Stationary@3,0"}},
        {{{'B', 4, {4, 0}}}, {"1:Stationary@2,0", "2:Stationary@3,0", "0:Began@4,0"}}}},
      {"a finger lifted and pressed again within a frame is two touches",
       {{{{'B', 1, {1, 0}}}, {"0:Began@1,0"}},
        {{{'E', 1, {1, 0}}, {'B', 1, {5, 0}}}, {"0:Ended@1,0", "1:Began@5,0"}},
        {{}, {"1:Stationary@5,0"}}}},
  };
  for (const TouchScenario& scenario : scenarios) {
    // Finger ids are given out from the lowest free one, so a finger left down by the previous
    // scenario would shift the ids expected here.
    MakeEngine({});  // no finger down, no events
    int index = 0;
    for (const TouchFrame& frame : scenario.frames) {
      for (const TouchEvent& e : frame.events) Inject(e);
      Input::BeginFrame();
      // The index is raised inside the trace text, so the first frame is reported as frame 1.
      SCOPED_TRACE(fmt::format("{}, frame {}", scenario.name, ++index));
      EXPECT_EQ(FrameTouches(), frame.touches);
      EXPECT_EQ(Input::TouchCount(), static_cast<int>(frame.touches.size()));
    }
  }
}

TEST_F(InputTouchTest, FingersArePointersOfTheirOwnAndTheFirstIsThePrimaryPointer) {
  Input::InjectTouchBegan(70, {10, 20});
  Input::InjectTouchBegan(80, {300, 400});
  Input::InjectTouchMoved(80, {310, 400});
  Input::InjectTouchMoved(70, {15, 25});
  Input::BeginFrame();
  auto events = Input::PointerEventsThisFrame();
  ASSERT_EQ(events.size(), 4u);
  // Pointer ids are asked for by finger id, 0 and 1 here, so the test does not depend on how they
  // are numbered.
  const int first = Input::TouchPointerId(0), second = Input::TouchPointerId(1);
  EXPECT_NE(first, 0) << "a finger's pointer id is not a mouse button's";
  struct Expected {
    PointerEvent::Kind kind;
    int button, pointerId;
    Vector2 at;
  };
  // The events of both fingers stay interleaved as they were injected: the second finger's move
  // comes before the first's. A finger's Down reports button 0, like the primary mouse button, and
  // its Move reports -1.
  const Expected expected[] = {{PointerEvent::Down, 0, first, {10, 20}},
                               {PointerEvent::Down, 0, second, {300, 400}},
                               {PointerEvent::Move, -1, second, {310, 400}},
                               {PointerEvent::Move, -1, first, {15, 25}}};
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].kind, expected[i].kind);
    EXPECT_EQ(events[i].button, expected[i].button);
    EXPECT_EQ(events[i].pointerId, expected[i].pointerId);
    EXPECT_EQ(events[i].position, expected[i].at);
  }
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), Vector2(15, 25)) << "the primary pointer is the first finger";

  Input::InjectTouchEnded(70, {15, 25});
  // Finger 80 is still down and moves in the same frame in which the primary finger ends. If it
  // were promoted, MousePosition would jump to (500, 500).
  Input::InjectTouchMoved(80, {500, 500});
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::MousePosition(), Vector2(15, 25)) << "the second finger does not take over";
  ASSERT_EQ(Input::PointerEventsThisFrame().size(), 2u);
  EXPECT_EQ(Input::PointerEventsThisFrame()[0].kind, PointerEvent::Up);
  EXPECT_EQ(Input::PointerEventsThisFrame()[0].pointerId, first);

  // Finger 90 becomes primary although finger 80 has been down for longer: the role goes to the
  // next finger that touches down, not to one that is already there.
  Input::InjectTouchBegan(90, {1, 2});  // touches down while no finger is primary
  Input::InjectTouchCanceled(80, {500, 500});
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), Vector2(1, 2));
  ASSERT_EQ(Input::PointerEventsThisFrame().size(), 2u);
  EXPECT_EQ(Input::PointerEventsThisFrame()[0].pointerId, first) << "finger id 0 was free again";
  // The canceled finger reports Cancel rather than Up, so a receiver can tell an aborted touch
  // from a finished one.
  EXPECT_EQ(Input::PointerEventsThisFrame()[1].kind, PointerEvent::Cancel);
  EXPECT_EQ(Input::PointerEventsThisFrame()[1].pointerId, second);
}

// The mouse presses first and owns the primary pointer, so the finger's start, move and end must
// change neither button 0 nor the position (5, 5). The finger is still tracked as a touch in its
// own right.
TEST_F(InputTouchTest, AFingerIsNotThePrimaryPointerWhileTheMouseHoldsIt) {
  Input::InjectPointerDown(0, {5, 5});
  Input::InjectTouchBegan(1, {100, 100});
  Input::InjectTouchMoved(1, {120, 100});
  Input::BeginFrame();
  Input::InjectTouchEnded(1, {120, 100});
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButton(0)) << "the finger's end does not release the mouse";
  EXPECT_EQ(Input::MousePosition(), Vector2(5, 5));
  // The finger has ended but is still listed in the frame that reports its end.
  EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputTouchTest, AnEleventhFingerIsRefusedAndGetTouchChecksItsIndex) {
  ScopedLogCapture log;
  // The bound is inclusive, so this injects one finger more than the limit: ids 0 to 9 are
  // accepted and id 10 is refused.
  for (int64_t id = 0; id <= Input::kMaxTouches; ++id) Input::InjectTouchBegan(id, {1, 1});
  Input::InjectTouchMoved(Input::kMaxTouches, {2, 2});  // the refused finger stays unknown
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), Input::kMaxTouches);
  EXPECT_EQ(log->Count("more than 10 fingers at once; touch 10 ignored"), 1u);
  // Fingers are numbered in touch-down order, so the last index, 9, also holds finger id 9.
  EXPECT_EQ(Input::GetTouch(Input::kMaxTouches - 1).fingerId, Input::kMaxTouches - 1);
  EXPECT_THROW((void)Input::GetTouch(Input::kMaxTouches), std::out_of_range);
  EXPECT_THROW((void)Input::GetTouch(-1), std::out_of_range);
  // The refused finger is left out here, since it was not tracked and has nothing to end.
  for (int64_t id = 0; id < Input::kMaxTouches; ++id) Input::InjectTouchEnded(id, {1, 1});
  Input::BeginFrame();
  // The first BeginFrame reports the ten touches as Ended and still lists them. Only the second
  // one removes them.
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace engine
