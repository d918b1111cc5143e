#pragma once
// The game in a desktop window (SDL2): events become engine input, each frame is drawn by the
// software rasteriser (the same pictures as headless screenshots) and shown through a streaming
// texture, and frames are paced to Application::TargetFrameRate(); sounds play through SDL2's audio
// (DesktopAudio), or not at all on a machine without an audio device. SDL headers stay in .cpp files.
#include <functional>
#include <string>

#include "app/Options.h"
#include "engine/math/Vector.h"

namespace engine {
class Engine;
}

namespace digest::app::desktop {

// What a windowed run without a display prints before it exits with code 2.
inline constexpr const char* kNoDisplayMessage =
    "digest: no display found. Run without a window: ./play --headless --seconds 60";

// Whether the environment names a display: DISPLAY or WAYLAND_DISPLAY, or SDL_VIDEODRIVER choosing
// a video driver on purpose (e.g. "dummy" for tests).
[[nodiscard]] bool DisplayNamed();

// What the caller adds to each frame of the window's loop; empty functions are skipped.
struct FrameHooks {
  std::function<void()> beforeFrame;          // just before the engine's step (input of an autoplayer)
  std::function<bool(long frames)> finished;  // after the step, with the frames run so far: stop now?
};

// Queues a click's half (a mouse button down or up) at engine pixels (origin bottom-left) as SDL's
// own event, so it travels the window's whole input path in the next frame, as a player's would:
// how the autoplayer plays in a window. False when no window is running.
bool QueueMouseButton(bool down, int button, engine::Vector2 enginePixels);

// Opens the window (options.windowWidth x windowHeight, resizable) and runs `engine`, which has
// started, on the real clock until the application quits (the window's close button) or
// hooks.finished says so. Writes the last frame to options.screenshotFile when one is set. Returns
// the exit code: 0; 1 when the screenshot cannot be written; 2 when no window can be opened
// (kNoDisplayMessage is logged).
int RunWindow(engine::Engine& engine, const Options& options, const FrameHooks& hooks);

}  // namespace digest::app::desktop
