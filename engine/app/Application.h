#pragma once
// Facts about the running application, and the request to quit. Front-ends and the engine set
// them; game code reads them. Each engine starts from the defaults below; with no engine running,
// reads give the defaults and writes are dropped with an error (Quit is dropped silently).
#include <string>

#include "engine/app/RuntimePlatform.h"

namespace engine {

class Application {
 public:
  // Defaults to the platform this build targets (LinuxPlayer on Linux, WebGLPlayer in the browser).
  [[nodiscard]] static RuntimePlatform Platform();
  static void SetPlatform(RuntimePlatform platform);

  // Whether the program runs inside the development editor; false unless a front-end says so.
  [[nodiscard]] static bool IsEditor();
  static void SetIsEditor(bool editor);

  // Development build; defaults to whether the engine was built with assertions (no NDEBUG).
  [[nodiscard]] static bool IsDebugBuild();
  static void SetIsDebugBuild(bool debug);

  // Frames per second the front-end should aim for; zero or less (initially -1) means the
  // platform's default. Stored as given.
  [[nodiscard]] static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // Asks the engine to quit at the end of the frame; never exits the process itself. Safe to call
  // from any thread and from a signal handler.
  static void Quit();
  [[nodiscard]] static bool QuitRequested();

  // True while the engine runs the quit callbacks.
  [[nodiscard]] static bool IsQuitting();
  static void SetIsQuitting(bool quitting);

  // The assets folder; "assets" (relative to the working directory) until the engine sets it.
  [[nodiscard]] static const std::string& DataPath();
  static void SetDataPath(std::string path);
};

}  // namespace engine
