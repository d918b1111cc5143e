/*
 * Checks the translation of browser keyboard, mouse and touch events into the engine's input.
 * Events are handed to a WebInput as the page would deliver them, and become visible through the
 * static Input queries once Input::BeginFrame has run, so each test alternates the two. Positions
 * arrive in CSS pixels from the top left and come out in device pixels from the bottom left.
 */
#include "app/web/WebInput.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace digest::app::web {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::PointerEvent;
using engine::TouchPhase;

// A new engine (nothing held, no events) per test.
class WebInputTest : public testsupport::EngineTest {
 protected:
  // The base class sets up the engine first. The canvas is 390 x 844 CSS pixels and 1170 x 2532
  // device pixels, so the expected positions below use a factor of 3 and a height of 2532.
  void SetUp() override {
    EngineTest::SetUp();
    input.SetCanvasSize({390, 844}, {1170, 2532});  // a phone at a device pixel ratio of 3
  }

  // The kinds of the current frame's pointer events, in order. The next BeginFrame replaces them.
  static std::vector<PointerEvent::Kind> Kinds() {
    std::vector<PointerEvent::Kind> out;
    for (const PointerEvent& e : Input::PointerEventsThisFrame()) out.push_back(e.kind);
    return out;
  }

  WebInput input;
};

TEST(KeyFromBrowserTest, LettersAndDigitsAsTypedOtherKeysByPlace) {
  struct Case {
    const char* key;
    const char* code;
    std::optional<KeyCode> expected;
  };
  // The typed character decides first, so a layout that moves z is respected. When it is no key of
  // the engine's, as with the Cyrillic letter or the exclamation mark, the physical place decides.
  // Named keys go by place too: that tells left from right Shift, and F13 yields nothing although
  // its key text here says F1.
  const Case cases[] = {
      {"w", "KeyW", KeyCode::W},
      {"W", "KeyW", KeyCode::W},         // with Shift
      {"z", "KeyY", KeyCode::Z},         // a German keyboard: the key that types z
      {"\xd1\x86", "KeyW", KeyCode::W},  // a Cyrillic layout types a letter the engine lacks
      {"!", "Digit1", KeyCode::Digit1},  // Shift+1
      {"7", "Numpad7", KeyCode::Digit7},
      {" ", "Space", KeyCode::Space},
      {"Enter", "Enter", KeyCode::Return},
      {"Enter", "NumpadEnter", KeyCode::Return},
      {"Escape", "Escape", KeyCode::Escape},
      {"F1", "F1", KeyCode::F1},
      {"F9", "F9", KeyCode::F9},
      {"F12", "F12", KeyCode::F12},
      {"ArrowLeft", "ArrowLeft", KeyCode::LeftArrow},
      {"Shift", "ShiftRight", KeyCode::RightShift},
      {"Control", "ControlLeft", KeyCode::LeftControl},
      {"Meta", "MetaLeft", std::nullopt},
      {"Dead", "Quote", std::nullopt},
      {"Unidentified", "", std::nullopt},
      {"", "", std::nullopt},
      {"F1", "F13", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyFromBrowser(c.key, c.code), c.expected) << c.key << " / " << c.code;
}

TEST_F(WebInputTest, CssPixelsBecomeDevicePixelsFromTheBottomLeft) {
  struct Case {
    float x, y;
    engine::Vector2 expected;
  };
  // A position is moved to the middle of its CSS pixel, scaled, and flipped: x = (0 + 0.5) * 3 =
  // 1.5 and y = 2532 - (0 + 0.5) * 3 = 2530.5.
  const Case cases[] = {
      {0, 0, {1.5f, 2530.5f}},
      {389, 843, {1168.5f, 1.5f}},
      {194.5f, 421.5f, {585, 1266}},
  };
  for (const Case& c : cases) {
    const engine::Vector2 at = input.ToEngine(c.x, c.y);
    EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.x << "," << c.y;
  }
  // Sizes that are not positive must not reach the scale, where a zero width would be a division
  // by zero.
  input.SetCanvasSize({0, 0}, {-5, 10});  // ignored, the old sizes stay
  EXPECT_FLOAT_EQ(input.ToEngine(0, 0).y, 2530.5f);
}

// Fingers are told apart by their identifiers, 41 and 42. The one that touched first also drives
// mouse button 0 and the mouse position; the second must not take them over.
TEST_F(WebInputTest, EveryFingerReachesTheEngineAndTheFirstIsThePrimaryPointer) {
  const TouchPoint first[] = {{41, 100, 200}};
  const TouchPoint second[] = {{42, 300, 700}};
  input.TouchStart(first);
  input.TouchStart(second);
  Input::BeginFrame();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // (100 + 0.5) * 3; the second finger would have given 901.5.
  EXPECT_FLOAT_EQ(Input::MousePosition().x, 301.5f);
  EXPECT_FLOAT_EQ(Input::MousePosition().y, 2532 - 601.5f);

  const TouchPoint moved[] = {{42, 310, 700}};
  input.TouchMove(moved);
  input.TouchEnd(first);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "the primary finger lifted";
  // A lifted finger is still listed in the frame that reports its end, so the other one keeps
  // index 1.
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_FLOAT_EQ(Input::GetTouch(1).position.x, 931.5f);

  input.TouchCancel(moved);
  Input::BeginFrame();
  // A single Cancel event and no release: a release could count as a click on whatever lies under
  // the finger.
  EXPECT_EQ(Kinds(), std::vector<PointerEvent::Kind>{PointerEvent::Cancel})
      << "a cancelled finger clicks nothing";
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(WebInputTest, MouseButtonsAreRenumberedAndUnknownOnesIgnored) {
  // Browsers number the middle button 1 and the right one 2; the engine has them the other way
  // round, so the middle button's release below is read as button 2.
  input.MouseDown(1, 10, 10);  // the middle button
  input.MouseDown(2, 10, 10);  // the right button
  input.MouseDown(3, 10, 10);  // "back": not an engine button
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_TRUE(Input::GetMouseButton(2));
  input.MouseMove(20, 30);
  input.MouseUp(1, 20, 30);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(2));
  EXPECT_FLOAT_EQ(Input::MousePosition().x, 61.5f);
}

// A page without focus gets no key or button releases, so what is held would stay held. ReleaseAll
// ends it all at once.
TEST_F(WebInputTest, LosingTheFocusReleasesKeysButtonsAndFingers) {
  const TouchPoint finger[] = {{5, 50, 50}};
  input.KeyDown("w", "KeyW");
  input.MouseDown(2, 1, 1);
  input.TouchStart(finger);
  Input::BeginFrame();
  ASSERT_TRUE(Input::GetKey(KeyCode::W));
  ASSERT_EQ(Input::TouchCount(), 1);

  input.ReleaseAll();
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  // The browser's button 2 is the engine's button 1.
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  ASSERT_EQ(Input::TouchCount(), 1);
  // Fingers are cancelled and not ended, so losing the focus does not click. The cancelled touch
  // is listed for one frame and then gone.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

}  // namespace
}  // namespace digest::app::web
