/*
 * Draws the progress line at a limited rate: each redraw keeps its wall time and frame count, so
 * the next one shows the speed since then, not the run's average. Finish erases the line only if
 * one was drawn.
 */
#include "app/ProgressLine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace digest::app {

bool ProgressLine::Wanted(const Options& options, bool stderrIsTerminal) {
  return options.headless && stderrIsTerminal && options.seconds && *options.seconds > kMinimumSeconds;
}

std::string ProgressLine::Text(double gameSeconds, double totalSeconds, double framesPerSecond) {
  const double percent = totalSeconds > 0 ? std::clamp(gameSeconds / totalSeconds, 0.0, 1.0) * 100.0 : 100.0;
  // Rounded down, so 599.9 s of 600 reads 599 s and 99%, not a finished run.
  return fmt::format("game {:.0f} s / {:.0f} s  {:.0f}%  {:.0f} fps", std::floor(gameSeconds), totalSeconds,
                     std::floor(percent), framesPerSecond);
}

void ProgressLine::Update(double gameSeconds, long frames, double wallSeconds) {
  if (!_out || wallSeconds - _lastWall < kRedrawSeconds) return;
  // The check above leaves at least kRedrawSeconds to divide by; 1350 frames in 0.25 s show as
  // 5400 fps.
  const double fps = static_cast<double>(frames - _lastFrames) / (wallSeconds - _lastWall);
  fmt::print(_out, "\r{}\x1b[K", Text(gameSeconds, _total, fps));
  std::fflush(_out);
  _shown = true;
  _lastWall = wallSeconds;
  _lastFrames = frames;
}

void ProgressLine::Finish() {
  if (!_out || !_shown) return;
  fmt::print(_out, "\r\x1b[K");
  std::fflush(_out);
  _shown = false;
}

}  // namespace digest::app
