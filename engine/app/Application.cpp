#include "engine/app/Application.h"

#include <atomic>

namespace engine {
namespace {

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

struct ApplicationState {
  RuntimePlatform platform = BuildPlatform();
  bool editor = false;
  bool debugBuild = BuildIsDebug();
  int targetFrameRate = -1;
  std::atomic<bool> quitRequested{false};
  bool quitting = false;
  std::string dataPath = "assets";
};

ApplicationState& State() {
  static ApplicationState state;
  return state;
}

}  // namespace

RuntimePlatform Application::Platform() {
  return State().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
  State().platform = platform;
}

bool Application::IsEditor() {
  return State().editor;
}
void Application::SetIsEditor(bool editor) {
  State().editor = editor;
}

bool Application::IsDebugBuild() {
  return State().debugBuild;
}
void Application::SetIsDebugBuild(bool debug) {
  State().debugBuild = debug;
}

int Application::TargetFrameRate() {
  return State().targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
  State().targetFrameRate = framesPerSecond;
}

void Application::Quit() {
  State().quitRequested.store(true);
}
bool Application::QuitRequested() {
  return State().quitRequested.load();
}

bool Application::IsQuitting() {
  return State().quitting;
}
void Application::SetIsQuitting(bool quitting) {
  State().quitting = quitting;
}

const std::string& Application::DataPath() {
  return State().dataPath;
}
void Application::SetDataPath(std::string path) {
  State().dataPath = std::move(path);
}

void Application::Reset() {
  ApplicationState& s = State();
  s.platform = BuildPlatform();
  s.editor = false;
  s.debugBuild = BuildIsDebug();
  s.targetFrameRate = -1;
  s.quitRequested.store(false);
  s.quitting = false;
  s.dataPath = "assets";
}

}  // namespace engine
