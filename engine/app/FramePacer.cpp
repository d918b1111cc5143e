/*
 * Computes the sleep that pads a frame out to its target duration.
 */
#include "engine/app/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

int FramePacer::EffectiveFrameRate(int targetFrameRate) {
  return targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
}

double FramePacer::FrameBudget(int targetFrameRate) {
  return 1.0 / EffectiveFrameRate(targetFrameRate);
}

// At a target of 50 the budget is 0.02 s: a 0.015 s frame sleeps 0.005 s, a 0.03 s frame not at
// all.
double FramePacer::SleepSeconds(int targetFrameRate, double frameSeconds) {
  if (!(frameSeconds >= 0)) frameSeconds = 0;  // also NaN
  return std::max(0.0, FrameBudget(targetFrameRate) - frameSeconds);
}

}  // namespace engine
