#pragma once
// How long a windowed front-end sleeps after a frame to honour Application::TargetFrameRate().
// A target of zero or less is the platform's default: the display's refresh (vsync), taken as
// kDefaultFrameRate. The front-end measures the frame, asks, and sleeps that long before the next.
namespace engine {

class FramePacer {
 public:
  static constexpr int kDefaultFrameRate = 60;

  // Frames per second actually aimed for: `targetFrameRate`, or kDefaultFrameRate when it is 0 or less.
  [[nodiscard]] static int EffectiveFrameRate(int targetFrameRate);
  // Seconds one frame may take at that rate.
  [[nodiscard]] static double FrameBudget(int targetFrameRate);
  // Seconds to sleep after a frame that took `frameSeconds`: what is left of the budget, never
  // negative. A measurement that is negative or not a number counts as an instant frame.
  [[nodiscard]] static double SleepSeconds(int targetFrameRate, double frameSeconds);
};

}  // namespace engine
