/*
 * Keeps scaled, unscaled and real time in the TimeState of the current engine context. Getters go
 * through Read, which falls back to a constant state; setters go through Write, which reports the
 * call and yields null without an engine, so they return early. BeginFrame advances the deltas,
 * the sums and the frame count together.
 */
#include "engine/time/Time.h"

#include <cmath>

#include "engine/EngineContext.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// What the clock reads while no engine runs: nothing has happened yet.
const TimeState kNoEngine{};

const TimeState& Read() {
  EngineContext* context = CurrentContext();
  return context ? context->time : kNoEngine;
}

TimeState* Write(std::string_view call) {
  EngineContext* context = CurrentContext();
  if (!context) DroppedWithoutEngine(call);
  return context ? &context->time : nullptr;
}

}  // namespace

float Time::DeltaTime() {
  return Read().deltaTime;
}
float Time::UnscaledDeltaTime() {
  return Read().unscaledDeltaTime;
}
double Time::TimeSinceStart() {
  return Read().time;
}
double Time::UnscaledTime() {
  return Read().unscaledTime;
}

double Time::RealtimeSinceStartup() {
  const TimeState& s = Read();
  return s.fixedRealTime ? s.frameRealTime : s.realClock->Now();
}

float Time::TimeScale() {
  return Read().timeScale;
}

void Time::SetTimeScale(float scale) {
  TimeState* s = Write("Time.SetTimeScale");
  if (!s) return;
  // The negated comparison also catches NaN, which `scale < 0` would let through.
  if (!(scale >= 0.0f) || !std::isfinite(scale)) {
    Log::WarningF("Time: time scale must be zero or positive, got {}; keeping {}", scale, s->timeScale);
    return;
  }
  s->timeScale = scale;
}

int64_t Time::FrameCount() {
  return Read().frameCount;
}

void Time::BeginFrame(float unscaledDt) {
  TimeState* s = Write("Time.BeginFrame");
  if (!s) return;
  if (!(unscaledDt >= 0.0f) || !std::isfinite(unscaledDt)) {
    Log::WarningF("Time: frame duration must be zero or positive, got {}; using 0", unscaledDt);
    unscaledDt = 0.0f;
  }
  s->unscaledDeltaTime = unscaledDt;
  // The scale is taken here, so a change in mid-frame shows in the next frame. At scale 0.5, a
  // frame of 0.02 s adds 0.01 to `time` and 0.02 to `unscaledTime`.
  s->deltaTime = unscaledDt * s->timeScale;
  s->unscaledTime += unscaledDt;
  s->time += s->deltaTime;
  if (s->fixedRealTime) s->frameRealTime += unscaledDt;
  ++s->frameCount;
}

void Time::SetRealClock(std::shared_ptr<IRealClock> clock) {
  TimeState* s = Write("Time.SetRealClock");
  if (!s) return;
  s->realClock = clock ? std::move(clock) : std::make_shared<SteadyRealClock>();
}

void Time::SetFixedRealTimeFromFrames(bool fixed) {
  TimeState* s = Write("Time.SetFixedRealTimeFromFrames");
  if (!s) return;
  // Only the switch from off to on takes a reading; repeating "on" must not make the frame-driven
  // time jump.
  if (fixed && !s->fixedRealTime) s->frameRealTime = s->realClock->Now();
  s->fixedRealTime = fixed;
}

bool Time::FixedRealTimeFromFrames() {
  return Read().fixedRealTime;
}

}  // namespace engine
