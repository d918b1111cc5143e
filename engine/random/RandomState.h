#pragma once
// The generator's words for one run, held by the engine's context (engine/EngineContext.h);
// Random reads and writes them. Engine-internal.
#include <cstdint>

namespace engine {

// Kept unsigned so shifts and wrap-around are defined; the signed form is only Random::State's view.
struct RandomState {
  // A time-based seed: each run draws a different sequence unless it is seeded.
  RandomState();
  uint32_t s0, s1, s2, s3;
};

}  // namespace engine
