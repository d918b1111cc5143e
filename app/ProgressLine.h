#pragma once
// A one-line progress indicator for long headless runs: game time, percent done and frames per wall
// second, redrawn in place (carriage return, erase to the end of the line) at most every
// kRedrawSeconds of wall time. It writes nothing when it has no output; a run shows it only on a
// terminal, so a log captured from stderr stays clean.
#include <cstdio>
#include <string>

#include "app/Options.h"

namespace digest::app {

class ProgressLine {
 public:
  static constexpr double kMinimumSeconds = 60;  // shorter runs are over before a line helps
  static constexpr double kRedrawSeconds = 0.25;

  // Whether a run shows the line: headless, more than kMinimumSeconds of game time, stderr a terminal.
  [[nodiscard]] static bool Wanted(const Options& options, bool stderrIsTerminal);
  // "game 90 s / 600 s  15%  5400 fps"
  [[nodiscard]] static std::string Text(double gameSeconds, double totalSeconds, double framesPerSecond);

  // `out` null: the line is off and every call does nothing. `out` is not owned.
  ProgressLine(std::FILE* out, double totalSeconds) : _out(out), _total(totalSeconds) {}

  // After a frame: `frames` run so far at `wallSeconds` since the run began.
  void Update(double gameSeconds, long frames, double wallSeconds);
  // Erases the line, so what follows starts on a clean line. Idempotent.
  void Finish();

 private:
  std::FILE* _out;
  double _total;
  bool _shown = false;
  double _lastWall = 0;
  long _lastFrames = 0;
};

}  // namespace digest::app
