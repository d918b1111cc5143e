#pragma once
// The application facts and the screen of one run, held by the engine's context
// (engine/EngineContext.h); Application and Screen read and write them. Engine-internal.
#include <atomic>
#include <string>

#include "engine/app/RuntimePlatform.h"
#include "engine/app/Screen.h"

namespace engine {

namespace detail {
constexpr RuntimePlatform BuildPlatform() {
#if defined(__EMSCRIPTEN__)
  return RuntimePlatform::WebGLPlayer;
#elif defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
  return RuntimePlatform::OSXPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

constexpr bool BuildIsDebug() {
#if defined(NDEBUG)
  return false;
#else
  return true;
#endif
}
}  // namespace detail

struct ApplicationState {
  RuntimePlatform platform = detail::BuildPlatform();
  bool editor = false;
  bool debugBuild = detail::BuildIsDebug();
  int targetFrameRate = -1;
  std::atomic<bool> quitRequested{false};  // set from signal handlers and other threads
  bool quitting = false;
  std::string dataPath = "assets";
};

struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  float dpi = Screen::kDefaultDpi;
};

}  // namespace engine
