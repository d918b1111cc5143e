// The game in a browser page: the engine runs on the page's animation frames, draws through the
// canvas's drawing list and keeps its store in the browser's local storage. The page (index.html)
// holds a full-window canvas with the id "canvas" at the page's top-left corner; the game letterboxes
// itself inside it, as in the desktop window.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/FrameDrawer.h"
#include "app/Registration.h"
#include "app/web/AnimationFramePacer.h"
#include "app/web/CanvasCommandList.h"
#include "app/web/WebInput.h"
#include "app/web/WebState.h"
#include "app/web/browser/BrowserGlue.h"
#include "app/web/browser/WebAudio.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/TextStorageBackend.h"
#include "sdk/Simulations.h"

namespace digest::app::web {
namespace {

constexpr const char* kCanvas = "#canvas";
// Where the build puts the assets in the page's file system (--preload-file).
constexpr const char* kAssetsDir = "/assets";
// The name the store's entries live under in the site's local storage.
constexpr const char* kStoreName = "digest";
// A stall (a background tab, a debugger) is played as one long frame of at most this many seconds.
constexpr double kMaxFrameSeconds = 0.25;

// The engine's end-of-frame drawing step: the frame into the list, the list onto the canvas.
class CanvasRenderer final : public engine::IFrameRenderer {
 public:
  explicit CanvasRenderer(CanvasCommandList& list) : _list(list) {}
  void RenderFrame() override {
    _list.Reset();
    _drawer.Draw(_list);
    const auto words = _list.Words();
    const auto texts = _list.Texts();
    digest_canvas_draw(words.data(), words.size(), texts.data());
  }

 private:
  CanvasCommandList& _list;
  FrameDrawer _drawer;
};

// Everything the page keeps alive between animation frames; made once, never destroyed (the page
// ends the program by going away).
struct Page {
  LocalStorage storage;
  std::unique_ptr<engine::Engine> engine;
  CanvasCommandList canvas;
  CanvasRenderer renderer{canvas};
  WebInput input;
  std::unique_ptr<WebAudio> audio;  // made once the engine runs: its mixer is that engine's
  WebTimings timings;
  AnimationFramePacer pacer;
  engine::Vector2 cssSize{1, 1};
  engine::Vector2 pixelSize{1, 1};
  double previousFrameAt = -1;
  bool stopped = false;
};

Page* g_page = nullptr;

void Fail(const std::string& message) {
  engine::Log::Error(message);
  digest_page_failed(message.c_str());
  if (g_page) g_page->stopped = true;
}

// Matches the canvas's own pixels to its CSS size at the device pixel ratio, so nothing is scaled
// by the browser and lines and letters stay sharp.
void SyncCanvasSize(Page& page) {
  double cssWidth = 0, cssHeight = 0;
  if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return;
  const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  page.cssSize = {static_cast<float>(std::max(cssWidth, 1.0)), static_cast<float>(std::max(cssHeight, 1.0))};
  if (width != static_cast<int>(page.pixelSize.x) || height != static_cast<int>(page.pixelSize.y)) {
    emscripten_set_canvas_element_size(kCanvas, width, height);
    page.pixelSize = {static_cast<float>(width), static_cast<float>(height)};
    page.canvas.SetSize(width, height);
    engine::Screen::SetWidth(width);
    engine::Screen::SetHeight(height);
    engine::Screen::SetDpi(static_cast<float>(96.0 * ratio));
  }
  page.input.SetCanvasSize(page.cssSize, page.pixelSize);
}

EM_BOOL Frame(double now, void*) {
  Page& page = *g_page;
  if (page.stopped) return EM_FALSE;
  if (!page.pacer.Due(now, engine::Application::TargetFrameRate())) return EM_TRUE;
  const double dt = page.previousFrameAt < 0
                        ? 0.0
                        : std::clamp((now - page.previousFrameAt) / 1000.0, 0.0, kMaxFrameSeconds);
  page.previousFrameAt = now;
  SyncCanvasSize(page);
  const double start = emscripten_get_now();
  try {
    page.engine->Step(static_cast<float>(dt));
  } catch (const std::exception& e) {
    Fail(std::string("digest: the game stopped: ") + e.what());
    return EM_FALSE;
  }
  if (page.audio) page.audio->Pump(dt);
  const double end = emscripten_get_now();
  ++page.timings.frames;
  if (page.timings.firstFrameAt < 0) page.timings.firstFrameAt = end;
  if (SceneLoaded("Game")) {
    if (page.timings.firstGameFrameAt < 0) page.timings.firstGameFrameAt = end;
    page.timings.AddGameFrame(end - start);
  }
  if (page.engine->HasQuit()) {
    digest_page_failed("The game has ended. Reload the page to play again.");
    page.stopped = true;
    return EM_FALSE;
  }
  return EM_TRUE;
}

// ---- input ----

template <typename Handler>
EM_BOOL OnTouch(const EmscriptenTouchEvent* event, Handler handler) {
  TouchPoint changed[32];
  size_t count = 0;
  for (int i = 0; i < event->numTouches && count < std::size(changed); ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    if (t.isChanged)
      changed[count++] = {t.identifier, static_cast<float>(t.clientX), static_cast<float>(t.clientY)};
  }
  handler(std::span<const TouchPoint>(changed, count));
  return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* event, void*) {
  WebInput& input = g_page->input;
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) WebAudio::Resume();
  switch (type) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
      return OnTouch(event, [&](auto changed) { input.TouchStart(changed); });
    case EMSCRIPTEN_EVENT_TOUCHMOVE:
      return OnTouch(event, [&](auto changed) { input.TouchMove(changed); });
    case EMSCRIPTEN_EVENT_TOUCHEND:
      return OnTouch(event, [&](auto changed) { input.TouchEnd(changed); });
    default:
      return OnTouch(event, [&](auto changed) { input.TouchCancel(changed); });
  }
}

EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* event, void*) {
  WebInput& input = g_page->input;
  const auto x = static_cast<float>(event->clientX), y = static_cast<float>(event->clientY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      WebAudio::Resume();
      input.MouseDown(event->button, x, y);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      input.MouseUp(event->button, x, y);
      return EM_FALSE;
    default:
      input.MouseMove(x, y);
      return EM_FALSE;
  }
}

EM_BOOL KeyCallback(int type, const EmscriptenKeyboardEvent* event, void*) {
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
    WebAudio::Resume();
    g_page->input.KeyDown(event->key, event->code);
  } else {
    g_page->input.KeyUp(event->key, event->code);
  }
  return EM_FALSE;  // the browser's own keys (reload, zoom) keep working
}

EM_BOOL BlurCallback(int, const EmscriptenFocusEvent*, void*) {
  g_page->input.ReleaseAll();
  return EM_FALSE;
}

// A hidden page may never be shown again (a closed tab on a phone): nothing held stays held and
// the store holds every change.
EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (event->hidden) {
    g_page->input.ReleaseAll();
    if (g_page->engine) g_page->engine->Store().CommitDirty();
  }
  return EM_FALSE;
}

void ListenForInput() {
  emscripten_set_touchstart_callback(kCanvas, nullptr, false, TouchCallback);
  emscripten_set_touchmove_callback(kCanvas, nullptr, false, TouchCallback);
  emscripten_set_touchend_callback(kCanvas, nullptr, false, TouchCallback);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, false, TouchCallback);
  emscripten_set_mousedown_callback(kCanvas, nullptr, false, MouseCallback);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, MouseCallback);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, MouseCallback);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, KeyCallback);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, KeyCallback);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, BlurCallback);
  emscripten_set_visibilitychange_callback(nullptr, false, VisibilityCallback);
}

}  // namespace

// The page reads the game's state through this (see WebState.h); the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* digest_state() {
  static std::string text;
  if (!g_page) return "{}";
  text = DescribeWebState(g_page->timings, g_page->cssSize, g_page->pixelSize);
  return text.c_str();
}

}  // namespace digest::app::web

int main() {
  using namespace digest::app::web;
  engine::Log::AddSink(std::make_shared<ConsoleSink>());
  g_page = new Page();
  Page& page = *g_page;
  try {
    engine::EngineOptions options;
    options.assetsDir = kAssetsDir;
    options.store = std::make_unique<engine::KeyValueStore>(
        std::make_unique<engine::TextStorageBackend>(page.storage, kStoreName));
    options.realTimeFromFrames = false;
    options.stampCommits = true;  // the time of the last save, for the money earned while away
    page.engine = std::make_unique<engine::Engine>(std::move(options));
    page.audio = std::make_unique<WebAudio>();
    digest::app::RegisterAllTypes();
    digest::app::InstallStartupHooks();
    SyncCanvasSize(page);
    page.engine->SetRenderer(&page.renderer);
    // The simulated outside SDKs, as in the executable; the page lives as long as they do.
    sdk::SimulationSetup sdks;
    sdks.settings = sdk::SdkSimulationSettings::Load();
    sdk::InstallSimulations(sdks);
    page.engine->Start();
  } catch (const std::exception& e) {
    Fail(std::string("digest: start-up failed: ") + e.what());
    return 1;
  }
  ListenForInput();
  emscripten_request_animation_frame_loop(Frame, nullptr);
  return 0;
}
