#include "app/web/AnimationFramePacer.h"

#include <cmath>

#include "engine/app/FramePacer.h"

namespace digest::app::web {

bool AnimationFramePacer::Due(double nowMs, int targetFrameRate) {
  constexpr double kEarly = 0.25;  // of a budget
  const double budget = engine::FramePacer::FrameBudget(targetFrameRate) * 1000.0;
  if (!std::isfinite(nowMs)) return true;
  if (_nextDueMs >= 0 && nowMs < _nextDueMs - kEarly * budget) return false;
  // On schedule, or restarted from now when a whole budget behind it.
  _nextDueMs = _nextDueMs < 0 || nowMs > _nextDueMs + budget ? nowMs + budget : _nextDueMs + budget;
  return true;
}

}  // namespace digest::app::web
