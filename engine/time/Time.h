#pragma once
// The game clock. The engine calls BeginFrame once per frame; game code reads the rest.
//
// - Scaled ("game") time: DeltaTime, TimeSinceStart. Frozen by a time scale of 0.
// - Unscaled time: UnscaledDeltaTime, UnscaledTime. The frame's time as the engine measured it.
// - Real time: RealtimeSinceStartup, read from the real clock whenever asked, so it also moves
//   inside a frame and while the game is paused.
// Accumulated times are doubles so long sessions keep their precision. Each engine has its own
// clock, starting at zero; with no engine running, reads give zeros (scale 1) and writes are
// dropped with an error. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/time/RealClock.h"

namespace engine {

class Time {
 public:
  // Scaled duration of the current frame, in seconds (unscaled × time scale).
  [[nodiscard]] static float DeltaTime();
  [[nodiscard]] static float UnscaledDeltaTime();
  // Scaled seconds since the first frame began (sum of every DeltaTime so far, this frame's included).
  [[nodiscard]] static double TimeSinceStart();
  [[nodiscard]] static double UnscaledTime();
  // Seconds of the real clock (see SetRealClock), or of the frames (see SetFixedRealTimeFromFrames).
  [[nodiscard]] static double RealtimeSinceStartup();

  [[nodiscard]] static float TimeScale();
  // Zero or more; a negative or non-finite scale is refused with a warning and the old one kept.
  static void SetTimeScale(float scale);

  // Frames begun so far: 0 before the first BeginFrame, 1 during the first frame.
  [[nodiscard]] static int64_t FrameCount();

  // Starts a frame lasting `unscaledDt` seconds. A negative or non-finite duration counts as 0, with a
  // warning. The new deltas apply from this call until the next.
  static void BeginFrame(float unscaledDt);

  // Replaces the real clock (never null: null restores a steady clock started now).
  static void SetRealClock(std::shared_ptr<IRealClock> clock);
  // When on, real time stops reading the real clock: it starts from the clock's reading at the switch
  // and advances by exactly each frame's unscaled duration, so a headless run is reproducible.
  // Switching off goes back to reading the real clock.
  static void SetFixedRealTimeFromFrames(bool fixed);
  [[nodiscard]] static bool FixedRealTimeFromFrames();
};

}  // namespace engine
