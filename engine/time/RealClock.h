#pragma once
// Where real (wall) time comes from. Injectable, so tests and headless runs spend no wall time.
#include <cstdint>

namespace engine {

class IRealClock {
 public:
  virtual ~IRealClock() = default;
  // Seconds since the clock's own origin; never decreases.
  virtual double Now() = 0;
};

// The machine's monotonic clock, counted from this object's construction.
class SteadyRealClock final : public IRealClock {
 public:
  SteadyRealClock();
  double Now() override;

 private:
  int64_t _startNanoseconds;
};

// Moves only when told to. Starts at `start` seconds.
class ManualRealClock final : public IRealClock {
 public:
  explicit ManualRealClock(double start = 0.0) : _now(start) {}
  double Now() override { return _now; }
  // Negative steps are ignored: real time does not run backwards.
  void Advance(double seconds) {
    if (seconds > 0) _now += seconds;
  }

 private:
  double _now;
};

}  // namespace engine
