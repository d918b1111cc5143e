#pragma once
// Timed routines run on a surrogate component, for code that has no component of its own:
//   auto handle = Extensions::StartCoroutineInGlobalSurrogate(Blink());
// A routine on the global surrogate outlives scene changes; one on the scene surrogate ends with
// its scene. Extensions is a namespace so that other headers can add their operations to it.
#include "engine/routine/Coroutine.h"

namespace Vantro::Keldra::Common::Utility::Extensions {

// Starts `routine` on GlobalComponentSurrogate::Instance(); an invalid handle, with the routine
// dropped unrun, when there is no instance (the application is quitting).
engine::CoroutineHandle StartCoroutineInGlobalSurrogate(engine::Coroutine routine);
void StopCoroutineInGlobalSurrogate(engine::CoroutineHandle handle);

// The same on SceneComponentSurrogate::Instance().
engine::CoroutineHandle StartCoroutineInSceneSurrogate(engine::Coroutine routine);
void StopCoroutineInSceneSurrogate(engine::CoroutineHandle handle);

}  // namespace Vantro::Keldra::Common::Utility::Extensions
