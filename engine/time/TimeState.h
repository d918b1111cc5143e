#pragma once
// The clock of one run, held by the engine's context (engine/EngineContext.h); Time reads and
// writes it. Engine-internal.
#include <cstdint>
#include <memory>

#include "engine/time/RealClock.h"

namespace engine {

struct TimeState {
  float timeScale = 1.0f;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  int64_t frameCount = 0;
  std::shared_ptr<IRealClock> realClock = std::make_shared<SteadyRealClock>();  // started with the run
  bool fixedRealTime = false;
  double frameRealTime = 0.0;  // real time while fixedRealTime is on
};

}  // namespace engine
