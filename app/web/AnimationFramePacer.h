#pragma once
// The browser calls the page once per display refresh (60, 90, 120 or 144 times a second), and the
// page cannot sleep in between: it honours Application::TargetFrameRate() by letting refreshes pass.
// Frames are due on a steady schedule of one budget apart; a refresh plays when it comes at most a
// quarter of a budget before the next due time (the browser's timing jitters, and a display whose
// rate is no multiple of the target gets as close to the target as its refreshes allow). After a
// stall (a hidden tab) the schedule starts again from the next refresh instead of catching up.
namespace digest::app::web {

class AnimationFramePacer {
 public:
  // Whether the refresh at `nowMs` (the page's clock) plays a frame.
  [[nodiscard]] bool Due(double nowMs, int targetFrameRate);

 private:
  double _nextDueMs = -1;  // -1: nothing played yet
};

}  // namespace digest::app::web
