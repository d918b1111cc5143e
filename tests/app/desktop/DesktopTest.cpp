// The desktop front-end's parts, without a display: event translation, key mapping, the
// no-display exit, and the whole window loop on SDL's dummy video driver (no display, no GL).
#ifdef DIGEST_HAS_DESKTOP

#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "app/desktop/DesktopInput.h"
#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Spline.h"
#include "engine/render/TrackMesh.h"
#include "engine/render/software/Png.h"
#include "tests/support/EngineFixture.h"

namespace {

using digest::app::desktop::DesktopInput;
using digest::app::desktop::KeyFromSdl;
using engine::Input;
using engine::KeyCode;
using engine::PointerEvent;
using engine::Vector2;

// Sets (or, with nullopt, removes) an environment variable for the object's lifetime.
class ScopedEnv {
 public:
  // With nullopt the variable is taken out of the environment for the scope, which differs from
  // setting it to an empty string. The previous value is saved first in both cases, so the
  // destructor needs to know nothing about which was chosen.
  ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (_old)
      setenv(_name, _old->c_str(), 1);
    else
      unsetenv(_name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // The text is not copied, so callers must pass a name that lives as long as the object, such as
  // a literal.
  const char* _name;
  std::optional<std::string> _old;
};

// Coordinates are in SDL's window space, with the origin at the top left. The default which of 0
// stands for an ordinary mouse; a test passes SDL_TOUCH_MOUSEID to build the mouse event that SDL
// derives from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as pixels.
// The id is SDL's own and may be any number; the tests use 7 and 8 to show that it is not taken as
// an index.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// SDL sets repeat to a non-zero value on the key-down events that a held key generates by itself.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

// The kind and button must match exactly, while the position may differ by a thousandth of a pixel
// to allow for float scaling.
void ExpectEvent(const PointerEvent& e, PointerEvent::Kind kind, int button, Vector2 at) {
  EXPECT_EQ(e.kind, kind);
  EXPECT_EQ(e.button, button);
  EXPECT_NEAR(e.position.x, at.x, 1e-3f);
  EXPECT_NEAR(e.position.y, at.y, 1e-3f);
}

class DesktopInputTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The window size and the drawn size are equal here, so one window unit is one pixel unless a
    // test sets other sizes.
    input.SetWindowSize({540, 960}, {540, 960});
  }
  DesktopInput input;
};

TEST(DesktopKeysTest, SdlKeysMapOntoEngineKeys) {
  // Several SDL keys may share one engine key, as the keypad's Enter does with Return. A key
  // without an engine counterpart must give nullopt rather than a neighbouring code, which is why
  // F13 is tried just past F12.
  const std::vector<std::pair<SDL_Keycode, std::optional<KeyCode>>> cases = {
      {SDLK_a, KeyCode::A},           {SDLK_s, KeyCode::S},
      {SDLK_w, KeyCode::W},           {SDLK_z, KeyCode::Z},
      {SDLK_0, KeyCode::Digit0},      {SDLK_9, KeyCode::Digit9},
      {SDLK_F1, KeyCode::F1},         {SDLK_F12, KeyCode::F12},
      {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_KP_ENTER, KeyCode::Return},
      {SDLK_UP, KeyCode::UpArrow},    {SDLK_RALT, KeyCode::RightAlt},
      {SDLK_CAPSLOCK, std::nullopt},  {SDLK_F13, std::nullopt},
      {SDLK_EXCLAIM, std::nullopt},
  };
  for (const auto& [sdl, engine] : cases) EXPECT_EQ(KeyFromSdl(sdl), engine) << SDL_GetKeyName(sdl);
}

// A click is placed at the centre of its pixel and then flipped: x 10 becomes 10.5, and y 20
// becomes 960 - 20.5 = 939.5. The lowest row, 959, therefore ends at 0.5 and not at 0. SDL numbers
// the right button 3, but the engine's number for it is 1.
TEST_F(DesktopInputTest, MouseButtonsArePointerEventsWithTheOriginAtTheBottomLeft) {
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20));
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 959;
  input.Handle(move);
  input.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 959));
  // Handled events are queued, and the queries below see them once BeginFrame has started a frame.
  Input::BeginFrame();
  auto events = Input::PointerEventsThisFrame();
  ASSERT_EQ(events.size(), 4u);
  ExpectEvent(events[0], PointerEvent::Down, 0, {10.5f, 939.5f});
  ExpectEvent(events[1], PointerEvent::Down, 1, {10.5f, 939.5f});
  // A move belongs to no button, which is expressed as -1.
  ExpectEvent(events[2], PointerEvent::Move, -1, {100.5f, 0.5f});
  ExpectEvent(events[3], PointerEvent::Up, 0, {100.5f, 0.5f});
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(DesktopInputTest, WindowCoordinatesScaleToDrawnPixels) {
  // The scale is 2 in both directions and is applied after the half-pixel step: 10.5 * 2 = 21
  // across, and 1920 - 20.5 * 2 = 1879 up. Scaling first and adding the half afterwards would give
  // 20.5 instead of 21.
  input.SetWindowSize({540, 960}, {1080, 1920});  // a high-density display
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  Input::BeginFrame();
  ASSERT_EQ(Input::PointerEventsThisFrame().size(), 1u);
  ExpectEvent(Input::PointerEventsThisFrame()[0], PointerEvent::Down, 0, {21, 1879});
}

// Fractions are scaled to the 540 by 960 window and flipped, without the half pixel that a mouse
// gets: 0.5 and 0.25 give 270 and 960 * 0.75 = 720, while 0.1 and 0.1 give 54 and 864.
TEST_F(DesktopInputTest, TwoFingersAreTwoPointersTheFirstPrimaryAndTouchMiceAreIgnored) {
  input.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  // It lies at the first finger's own place, 270 across and 240 down. If it were let through,
  // there would be five events below instead of four and one touch would press twice.
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 240, SDL_TOUCH_MOUSEID));  // SDL's echo
  input.Handle(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));  // a second finger
  input.Handle(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
  input.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  Input::BeginFrame();
  auto events = Input::PointerEventsThisFrame();
  ASSERT_EQ(events.size(), 4u);
  // SDL's ids 7 and 8 become the touch indices 0 and 1 in the order the fingers went down. The
  // moves arrive in the opposite order, so the ids compared below show that a finger keeps its
  // pointer.
  const int first = Input::TouchPointerId(0), second = Input::TouchPointerId(1);
  ExpectEvent(events[0], PointerEvent::Down, 0, {270, 720});
  ExpectEvent(events[1], PointerEvent::Down, 0, {54, 864});
  ExpectEvent(events[2], PointerEvent::Move, -1, {108, 768});
  ExpectEvent(events[3], PointerEvent::Move, -1, {270, 480});
  EXPECT_EQ(
      (std::vector<int>{events[0].pointerId, events[1].pointerId, events[2].pointerId, events[3].pointerId}),
      (std::vector<int>{first, second, second, first}));
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_NEAR(Input::GetTouch(1).position.x, 108, 1e-3f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_NEAR(Input::MousePosition().y, 480, 1e-3f) << "the first finger is the primary pointer";

  // The primary finger is lifted first, yet the other one must still be reported under its own
  // pointer id.
  input.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  input.Handle(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
  Input::BeginFrame();
  ASSERT_EQ(Input::PointerEventsThisFrame().size(), 2u);
  EXPECT_EQ(Input::PointerEventsThisFrame()[0].kind, PointerEvent::Up);
  EXPECT_EQ(Input::PointerEventsThisFrame()[1].pointerId, second);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(DesktopInputTest, KeysReachTheGameWithoutAutoRepeat) {
  input.Handle(Key(SDL_KEYDOWN, SDLK_a));
  input.Handle(Key(SDL_KEYDOWN, SDLK_w));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::S));

  input.Handle(Key(SDL_KEYUP, SDLK_a));
  // It comes after the release on purpose: if it counted as a press, GetKey for A would be true
  // again in this frame.
  input.Handle(Key(SDL_KEYDOWN, SDLK_a, 1));  // a repeat must not press it again
  input.Handle(Key(SDL_KEYDOWN, SDLK_s));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::S));
  // W had no event in this frame, so it stays held from the previous one.
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
}

TEST_F(DesktopInputTest, ClosingTheWindowAsksTheApplicationToQuit) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  input.Handle(close);
  EXPECT_TRUE(engine::Application::QuitRequested());
  // The second check depends on a new engine starting without a quit request; otherwise the
  // request left by the window event would satisfy it.
  MakeEngine({});
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  input.Handle(quit);
  EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST(DesktopDisplayTest, WithoutADisplayTheWindowedRunSaysHowToRunHeadlessAndExitsTwo) {
  // All three have to go: either display variable could point to a real display, and a driver
  // named in SDL_VIDEODRIVER could open a window without one.
  ScopedEnv display("DISPLAY", std::nullopt), wayland("WAYLAND_DISPLAY", std::nullopt),
      driver("SDL_VIDEODRIVER", std::nullopt);
  engine::ScopedLogCapture log;
  testsupport::TempDir dir;
  std::string error;
  auto options = digest::app::ParseOptions({"--data-dir", dir.Path().string()}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(digest::app::Run(*options), 2);
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "no display found"));
  EXPECT_TRUE(log->Contains("./play --headless --seconds 60"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));  // the store was never opened
}

// The real loop on the dummy driver: a window, frames drawn into it, the close button.
class DesktopWindowTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    // The orthographic size is half the visible height, so 4 units fill 400 pixels. The track from
    // -1 to 1 then spans x 50 to 250, and its width of 0.2 covers 20 pixels around the middle row,
    // 190 to 210.
    camera->orthographicSize = 2;  // 100 pixels per unit at 400 pixels high
    camera->backgroundColor = {0, 0, 0, 1};
    engine::GameObject* track = engine::GameObject::Create("Track");
    track->AddComponent<engine::Spline>()->SetPoints({{-1, 0, 0}, {1, 0, 0}});
    track->AddComponent<engine::MeshRenderer>()->SetColor({0, 1, 0, 1});
    track->AddComponent<engine::TrackMesh>()->width = 0.2f;
    options.windowWidth = 300;
    options.windowHeight = 400;
    options.screenshotFile = (dir.Path() / "window.png").string();
  }

  ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
  testsupport::TempDir dir;
  digest::app::Options options;
};

TEST_F(DesktopWindowTest, FramesAreDrawnIntoTheWindowAndItsSizeIsTheScreen) {
  digest::app::desktop::FrameHooks hooks;
  long before = 0;
  hooks.beforeFrame = [&] { ++before; };
  // The hook is given the number of frames done, and returning true ends the loop, so beforeFrame
  // has run three times by then.
  hooks.finished = [](long frames) { return frames >= 3; };
  ASSERT_EQ(digest::app::desktop::RunWindow(*engine, options, hooks), 0);
  EXPECT_EQ(before, 3);
  EXPECT_EQ(engine::Screen::Width(), 300);
  EXPECT_EQ(engine::Screen::Height(), 400);

  std::string error;
  auto picture = engine::ReadPng(options.screenshotFile, error);
  ASSERT_TRUE(picture) << error;
  ASSERT_EQ(picture->Width(), 300);
  // The track's middle: its highlight, the green 45% of the way to white.
  EXPECT_EQ(picture->At(150, 200), (engine::Rgba8{115, 255, 115, 255}));
  // Row 250 is 40 pixels beyond the track's edge, so it shows the camera's black background.
  EXPECT_EQ(picture->At(150, 250), (engine::Rgba8{0, 0, 0, 255}));
}

TEST_F(DesktopWindowTest, TheCloseButtonQuitsThroughTheApplicationAndTheEngineQuits) {
  digest::app::desktop::FrameHooks hooks;
  long frames = 0;
  hooks.beforeFrame = [&] {
    // The event is pushed during frame 2 and read in frame 3, whose beforeFrame still runs, hence
    // the count of 3 below.
    if (++frames == 2) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);  // read at the start of the next frame, like a click on the close button
    }
  };
  // This is a limit against an endless loop. If closing did not work, the run would stop at 100
  // frames and the count would show it.
  hooks.finished = [](long n) { return n >= 100; };
  ASSERT_EQ(digest::app::desktop::RunWindow(*engine, options, hooks), 0);
  EXPECT_EQ(frames, 3);
  EXPECT_TRUE(engine->HasQuit());
}

TEST_F(DesktopWindowTest, ATwoFingerTouchOnTheWindowReachesTheEngineAsTwoPointers) {
  digest::app::desktop::FrameHooks hooks;
  long frames = 0;
  hooks.beforeFrame = [&] {
    // The fingers go down once; pushing them again in a later frame would add further events.
    if (++frames != 1) return;
    SDL_Event first = Finger(SDL_FINGERDOWN, 11, 0.25f, 0.5f),
              second = Finger(SDL_FINGERDOWN, 12, 0.75f, 0.5f);
    SDL_PushEvent(&first);  // read at the start of the next frame, as a real touch would be
    SDL_PushEvent(&second);
  };
  std::vector<engine::Touch> touches;
  std::vector<int> pointerIds;
  // The touches pushed in frame 1 belong to frame 2, so they are read at the end of that frame.
  // They are copied out because Input describes the current frame and the checks come after the
  // window has closed.
  hooks.finished = [&](long n) {
    if (n == 2) {
      touches.assign(Input::Touches().begin(), Input::Touches().end());
      for (const PointerEvent& e : Input::PointerEventsThisFrame()) pointerIds.push_back(e.pointerId);
    }
    return n >= 2;
  };
  ASSERT_EQ(digest::app::desktop::RunWindow(*engine, options, hooks), 0);
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].phase, engine::TouchPhase::Began);
  EXPECT_NEAR(touches[0].position.x, 75, 1e-3f);  // a quarter of the 300-pixel window
  EXPECT_NEAR(touches[1].position.x, 225, 1e-3f);
  EXPECT_NEAR(touches[1].position.y, 200, 1e-3f);
  EXPECT_EQ(pointerIds, (std::vector<int>{Input::TouchPointerId(0), Input::TouchPointerId(1)}));
}

}  // namespace

#endif  // DIGEST_HAS_DESKTOP
