#include "engine/time/Time.h"

#include <cmath>

#include "engine/log/Log.h"

namespace engine {
namespace {

struct TimeState {
  float timeScale = 1.0f;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  int64_t frameCount = 0;
  std::shared_ptr<IRealClock> realClock = std::make_shared<SteadyRealClock>();
  bool fixedRealTime = false;
  double frameRealTime = 0.0;  // real time while fixedRealTime is on
};

TimeState& State() {
  static TimeState state;
  return state;
}

}  // namespace

float Time::DeltaTime() {
  return State().deltaTime;
}
float Time::UnscaledDeltaTime() {
  return State().unscaledDeltaTime;
}
double Time::TimeSinceStart() {
  return State().time;
}
double Time::UnscaledTime() {
  return State().unscaledTime;
}

double Time::RealtimeSinceStartup() {
  TimeState& s = State();
  return s.fixedRealTime ? s.frameRealTime : s.realClock->Now();
}

float Time::TimeScale() {
  return State().timeScale;
}

void Time::SetTimeScale(float scale) {
  if (!(scale >= 0.0f) || !std::isfinite(scale)) {
    Log::WarningF("Time: time scale must be zero or positive, got {}; keeping {}", scale, State().timeScale);
    return;
  }
  State().timeScale = scale;
}

int64_t Time::FrameCount() {
  return State().frameCount;
}

void Time::BeginFrame(float unscaledDt) {
  TimeState& s = State();
  if (!(unscaledDt >= 0.0f) || !std::isfinite(unscaledDt)) {
    Log::WarningF("Time: frame duration must be zero or positive, got {}; using 0", unscaledDt);
    unscaledDt = 0.0f;
  }
  s.unscaledDeltaTime = unscaledDt;
  s.deltaTime = unscaledDt * s.timeScale;
  s.unscaledTime += unscaledDt;
  s.time += s.deltaTime;
  if (s.fixedRealTime) s.frameRealTime += unscaledDt;
  ++s.frameCount;
}

void Time::SetRealClock(std::shared_ptr<IRealClock> clock) {
  State().realClock = clock ? std::move(clock) : std::make_shared<SteadyRealClock>();
}

void Time::SetFixedRealTimeFromFrames(bool fixed) {
  TimeState& s = State();
  if (fixed && !s.fixedRealTime) s.frameRealTime = s.realClock->Now();
  s.fixedRealTime = fixed;
}

bool Time::FixedRealTimeFromFrames() {
  return State().fixedRealTime;
}

void Time::Reset() {
  State() = TimeState{};
}

}  // namespace engine
