/*
 * Checks what pointer capture hides from code that polls Input, and how long the hiding lasts.
 * Each test makes an owner object, injects mouse or finger events, steps frames with Frames and
 * compares the state that polling shows. Injected events become visible only once a frame has
 * begun, so every expectation after an injection depends on the Frames call before it. Capture and
 * release act on the owner at once, but a press seen under capture stays hidden through its own
 * release, even after the owner has let go.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

using InputCaptureTest = testsupport::EngineTest;

// What polling the primary pointer and the fingers shows in the current frame.
std::string Polled() {
  // The words are appended in a fixed order with a trailing space each, so one string comparison
  // checks all five reads. An empty string means that none of them shows anything.
  std::string seen;
  if (Input::GetMouseButtonDown(0)) seen += "down ";
  if (Input::GetMouseButton(0)) seen += "held ";
  if (Input::GetMouseButtonUp(0)) seen += "up ";
  if (Input::TouchCount() > 0) seen += "touch ";
  if (!Input::Touches().empty()) seen += "touches ";
  return seen;
}

TEST_F(InputCaptureTest, PressesSeenWhileCapturedStayHiddenUntilTheyEnd) {
  GameObject* owner = GameObject::Create("Owner");
  Input::InjectPointerDown(0, {5, 5});
  Frames(1);
  EXPECT_EQ(Polled(), "down held ") << "before any capture";

  Input::CapturePointer(owner);
  EXPECT_EQ(Polled(), "") << "blocked at once, for the rest of the frame";
  EXPECT_EQ(Input::PointerCaptureOwner(), owner);
  Frames(1);
  EXPECT_EQ(Polled(), "") << "a press held into the capture is hidden";
  Input::InjectPointerUp(0, {5, 5});
  Frames(1);
  EXPECT_EQ(Polled(), "") << "its release too";

  // A tap between two frames; the owner lets go in the frame that sees its press.
  Input::InjectPointerDown(0, {5, 5});
  // Down and Up both arrive before the frame, so polling would normally show the press now and the
  // release one frame later. That later release is what the frame after the owner lets go has to
  // hide.
  Input::InjectPointerUp(0, {5, 5});
  Input::InjectTouchBegan(7, {9, 9});
  Frames(1);
  // Three events: the mouse Down, the mouse Up and the start of finger 7. Capture hides polling,
  // not this list.
  EXPECT_EQ(Input::PointerEventsThisFrame().size(), 3u) << "the UI router still gets every event";
  Input::ReleasePointer(nullptr);
  Input::ReleasePointer(GameObject::Create("Other"));
  EXPECT_EQ(Input::PointerCaptureOwner(), owner) << "only the owner releases";
  Input::ReleasePointer(owner);
  EXPECT_EQ(Input::PointerCaptureOwner(), nullptr);
  EXPECT_EQ(Polled(), "") << "the frame in which the owner lets go stays blocked";
  EXPECT_TRUE(Input::PointerBlocked());

  Input::InjectTouchEnded(7, {9, 9});
  Frames(1);
  EXPECT_FALSE(Input::PointerBlocked());
  EXPECT_EQ(Polled(), "") << "the release of a tap the capture saw, and a finger it saw, stay hidden";
  EXPECT_THROW((void)Input::GetTouch(0), std::out_of_range);
  Frames(1);
  EXPECT_EQ(Polled(), "");

  Input::InjectPointerDown(0, {5, 5});
  Input::InjectTouchBegan(8, {9, 9});
  Frames(1);
  EXPECT_EQ(Polled(), "down held touch touches ") << "after the capture, presses are seen again";
  Input::InjectPointerUp(0, {5, 5});
  Frames(1);
  // Finger 8 was not lifted, so it is still listed while the mouse reports its release.
  EXPECT_EQ(Polled(), "up touch touches ");
}

TEST_F(InputCaptureTest, AnOwnerDestroyedOrHiddenWithoutReleasingEndsTheCaptureAndNoOwnerIsRefused) {
  Input::CapturePointer(nullptr);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "Input.CapturePointer: no owner given"));
  EXPECT_FALSE(Input::PointerBlocked());

  GameObject* owner = GameObject::Create("Owner");
  Input::CapturePointer(owner);
  Input::InjectTouchBegan(1, {3, 3});
  Frames(1);
  EXPECT_EQ(Polled(), "");
  Destroy(owner);
  // Destroy is deferred, unlike DestroyImmediate, so the owner still exists while this frame
  // begins.
  Frames(1);  // the owner goes at the end of this frame, which it still blocks
  EXPECT_EQ(Polled(), "");
  Input::InjectTouchEnded(1, {3, 3});
  Input::InjectTouchBegan(2, {4, 4});
  Frames(1);
  EXPECT_EQ(Input::PointerCaptureOwner(), nullptr);
  EXPECT_FALSE(Input::PointerBlocked());
  ASSERT_EQ(Input::TouchCount(), 1) << "the finger the capture saw ends unseen; the new one is seen";
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

  GameObject* screen = GameObject::Create("Screen");
  Input::CapturePointer(screen);
  Frames(1);
  EXPECT_TRUE(Input::PointerBlocked());
  // Deactivating drops the owner within the call, whereas Destroy above needed the frame to end.
  screen->SetActive(false);  // hidden without letting go
  EXPECT_EQ(Input::PointerCaptureOwner(), nullptr);
  Frames(1);
  EXPECT_FALSE(Input::PointerBlocked());
}

}  // namespace
}  // namespace engine
