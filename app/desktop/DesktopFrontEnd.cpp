/*
 * Runs the engine in an SDL window on the real clock. Each pass of the loop polls SDL events into
 * the input object, applies a size change, steps the engine, tops up the sound and sleeps off what
 * is left of the frame; the renderer handed to the engine draws into a software surface and
 * uploads that to the window's texture. Texture, surface, input mapping and the engine's screen
 * size have to agree, so a resize updates them together before the next step. Queued clicks reach
 * the loop through a file-level pointer to its input.
 */
#include "app/desktop/DesktopFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "app/FrameDrawer.h"
#include "app/Screenshot.h"
#include "app/desktop/DesktopAudio.h"
#include "app/desktop/DesktopInput.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/FramePacer.h"
#include "engine/app/Screen.h"
#include "engine/log/Log.h"
#include "engine/render/software/Png.h"
#include "engine/render/software/SoftwareDrawSurface.h"

namespace digest::app::desktop {
namespace {

// A stall (a dragged window, a debugger) is played as one long frame of at most this many seconds.
constexpr double kMaxFrameSeconds = 0.25;
constexpr double kErrorShownSeconds = 15;

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Drivers SDL falls back to when no display server answers; a window there shows nobody anything.
bool ShowsNothing(const char* driver) {
  const std::string_view d = driver ? driver : "";
  return d.empty() || d == "offscreen" || d == "dummy" || d == "evdev";
}

// SDL's video subsystem, window, renderer and streaming texture, released in reverse order.
class Window {
 public:
  // The null checks let a half-finished Open clean up. SDL_Quit ends every subsystem, audio too,
  // so whatever else uses SDL has to be gone first.
  ~Window() {
    if (_texture) SDL_DestroyTexture(_texture);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_video) SDL_Quit();
  }

  // False with `error` filled when there is no usable display.
  bool Open(const Options& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return false;
    }
    _video = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // An SDL_VIDEODRIVER set on purpose overrules this check: dummy opens a window when asked for
    // and is refused when SDL merely fell back to it.
    if (!EnvSet("SDL_VIDEODRIVER") && ShowsNothing(driver)) {
      error = std::string("only the video driver '") + (driver ? driver : "") + "' is available";
      return false;
    }
    _window = SDL_CreateWindow("Digest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
                               options.windowHeight, SDL_WINDOW_RESIZABLE);
    if (!_window) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    SDL_SetWindowMinimumSize(_window, 100, 100);
    _renderer = SDL_CreateRenderer(_window, -1, 0);
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
      error = std::string("cannot draw in the window: ") + SDL_GetError();
      return false;
    }
    return Resize(error);
  }

  // Matches the texture to the window's drawn size; the caller resizes its surface to PixelSize().
  bool Resize(std::string& error) {
    int w = 0, h = 0;
    // The renderer's output is measured in pixels; the size in window units stands in when it
    // cannot be read or is empty.
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w < 1 || h < 1)
      SDL_GetWindowSize(_window, &w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (_texture && w == _pixelWidth && h == _pixelHeight) return true;
    if (_texture) SDL_DestroyTexture(_texture);
    // RGBA32 means the bytes R, G, B, A in that order on any endianness, four to a pixel as
    // Present's row length assumes.
    _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!_texture) {
      error = std::string("cannot make a texture of the window's size: ") + SDL_GetError();
      return false;
    }
    _pixelWidth = w;
    _pixelHeight = h;
    return true;
  }

  void Present(const engine::RgbaImage& picture) {
    // The upload would read a picture of another size with the wrong bounds, so it is dropped and
    // the window keeps its last frame.
    if (picture.Width() != _pixelWidth || picture.Height() != _pixelHeight) return;
    SDL_UpdateTexture(_texture, nullptr, picture.Bytes(), picture.Width() * 4);
    SDL_RenderClear(_renderer);
    SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
    SDL_RenderPresent(_renderer);
  }

  [[nodiscard]] engine::Vector2 WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  [[nodiscard]] int PixelWidth() const { return _pixelWidth; }
  [[nodiscard]] int PixelHeight() const { return _pixelHeight; }
  [[nodiscard]] bool Hidden() const {
    return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
  }
  [[nodiscard]] float Dpi() const {
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window), &dpi, nullptr, nullptr) != 0) return 0;
    return dpi;
  }

 private:
  bool _video = false;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Texture* _texture = nullptr;
  int _pixelWidth = 0;
  int _pixelHeight = 0;
};

// The engine's end-of-frame drawing step: the frame into the surface, the surface onto the window.
class WindowRenderer final : public engine::IFrameRenderer {
 public:
  WindowRenderer(Window& window, engine::SoftwareDrawSurface& surface) : _window(window), _surface(surface) {}
  void RenderFrame() override {
    // A hidden window skips the drawing as well, so the surface keeps the last frame drawn while
    // it was visible.
    if (_window.Hidden()) return;
    _drawer.DrawFolded(_surface);
    _window.Present(_surface.Picture());
  }

 private:
  Window& _window;
  engine::SoftwareDrawSurface& _surface;
  FrameDrawer _drawer;
};

// The running window's input, for QueueMouseButton; set while RunWindow runs.
DesktopInput* g_windowInput = nullptr;

}  // namespace

bool QueueMouseButton(bool down, int button, engine::Vector2 enginePixels) {
  if (!g_windowInput || button < 0 || button > 2) return false;
  // The engine's order is left, right, middle, while SDL numbers middle before right: 1 maps to
  // SDL_BUTTON_RIGHT (3) and 2 to SDL_BUTTON_MIDDLE (2).
  static constexpr Uint8 kSdlButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
  const engine::Vector2 at = g_windowInput->ToWindow(enginePixels);
  // Zero-initialised, so the mouse id is 0 and DesktopInput does not take the event for one made
  // from a touch.
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = kSdlButtons[button];
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(at.x);
  e.button.y = static_cast<Sint32>(at.y);
  return SDL_PushEvent(&e) == 1;
}

bool DisplayNamed() {
  return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

int RunWindow(engine::Engine& engine, const Options& options, const FrameHooks& hooks) {
  if (!DisplayNamed()) {
    engine::Log::Error(kNoDisplayMessage);
    return 2;
  }
  // Declared before the surface, input and audio so that it is destroyed after them: its
  // destructor shuts SDL down.
  Window window;
  std::string error;
  if (!window.Open(options, error)) {
    engine::Log::Error(std::string(kNoDisplayMessage) + " (" + error + ")");
    return 2;
  }
  std::unique_ptr<engine::ITextRasteriser> font = OpenFrontEndFont();
  engine::SoftwareDrawSurface surface(window.PixelWidth(), window.PixelHeight());
  surface.SetTextRasteriser(font.get());
  DesktopInput input;
  g_windowInput = &input;
  // Clears the pointer on each way out, before input itself is destroyed, so QueueMouseButton
  // cannot reach a dead object.
  struct Forget {
    ~Forget() { g_windowInput = nullptr; }
  } forget;
  // Passes the window's current size on. Input needs both sizes to convert between window units
  // and pixels; the surface and the engine's screen work in pixels alone.
  auto syncSize = [&] {
    input.SetWindowSize(window.WindowSize(),
                        {static_cast<float>(window.PixelWidth()), static_cast<float>(window.PixelHeight())});
    if (surface.Picture().Width() != window.PixelWidth() ||
        surface.Picture().Height() != window.PixelHeight())
      surface.Resize(window.PixelWidth(), window.PixelHeight());
    engine::Screen::SetWidth(window.PixelWidth());
    engine::Screen::SetHeight(window.PixelHeight());
  };
  syncSize();
  if (float dpi = window.Dpi(); dpi > 0) engine::Screen::SetDpi(dpi);

  WindowRenderer renderer(window, surface);
  engine.SetRenderer(&renderer);
  DesktopAudio audio;
  using Clock = std::chrono::steady_clock;
  auto previous = Clock::now();
  long frames = 0;
  int code = 0;
  while (!engine.HasQuit()) {
    const auto frameStart = Clock::now();
    // After a 3 s stall dt is 0.25; previous still moves to this frame's start, so the other 2.75
    // s are dropped and not made up later.
    const double dt =
        std::min(std::chrono::duration<double>(frameStart - previous).count(), kMaxFrameSeconds);
    previous = frameStart;

    bool resized = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      // Dragging an edge can bring several size events in one poll; the flag merges them into one
      // resize to the final size.
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized = true;
      input.Handle(event);
    }
    if (resized) {
      if (!window.Resize(error)) {
        engine::Log::Error("digest: " + error);
        // No texture is left at this point, so code 1 also keeps the error screen and the
        // screenshot below from running.
        code = 1;
        break;
      }
      syncSize();
    }
    // Runs after the polling, so clicks that an autoplayer queues here are read in the next frame.
    if (hooks.beforeFrame) hooks.beforeFrame();
    engine.Step(static_cast<float>(dt));
    audio.Pump();
    ++frames;
    if (hooks.finished && hooks.finished(frames)) break;

    const double busy = std::chrono::duration<double>(Clock::now() - frameStart).count();
    const double sleep = engine::FramePacer::SleepSeconds(engine::Application::TargetFrameRate(), busy);
    if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
  }
  // The error that stopped the game stays on screen until the player closes the window, presses a
  // key or a button, or for kErrorShownSeconds; a run limited by --frames or --seconds has no
  // player waiting and shows it for one frame.
  if (!engine.FatalError().empty() && code == 0) {
    renderer.RenderFrame();
  }
  if (!engine.FatalError().empty() && code == 0 && !options.frames && !options.seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(kErrorShownSeconds);
    bool dismissed = false;
    while (!dismissed && Clock::now() < until) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
          dismissed = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
            window.Resize(error))
          syncSize();
      }
      renderer.RenderFrame();
      // Wakes at most about 20 times a second, often enough to notice a key press without keeping
      // a core busy.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // The renderer is local to this call while the engine lives on, so the engine has to let go of
  // it here.
  engine.SetRenderer(nullptr);

  if (!options.screenshotFile.empty() && code == 0) {
    // The surface still holds the last picture drawn, which can be the error screen when a fatal
    // error ended the run.
    if (!engine::WritePng(options.screenshotFile, surface.Picture(), error)) {
      engine::Log::Error("digest: " + error);
      code = 1;
    }
  }
  return code;
}

}  // namespace digest::app::desktop
