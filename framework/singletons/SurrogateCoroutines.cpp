/*
 * Starts and stops coroutines on a surrogate singleton. StartOn and StopOn hold the logic, and the
 * public functions only choose which surrogate type serves as host.
 */
#include "framework/singletons/SurrogateCoroutines.h"

#include <utility>

#include "framework/singletons/GlobalComponentSurrogate.h"
#include "framework/singletons/SceneComponentSurrogate.h"

namespace Vantro::Keldra::Common::Utility::Extensions {

namespace {
template <typename Surrogate>
engine::CoroutineHandle StartOn(engine::Coroutine routine) {
  // Instance() finds or creates the host, so callers need no setup before their first routine.
  engine::Ref<Surrogate> host = Surrogate::Instance();
  if (!host) return {};
  return host->StartCoroutine(std::move(routine));
}

template <typename Surrogate>
void StopOn(engine::CoroutineHandle handle) {
  // Asks only the current instance of this surrogate type, so a handle must be stopped through the
  // same kind of surrogate that started it.
  if (engine::Ref<Surrogate> host = Surrogate::Instance()) host->StopCoroutine(handle);
}
}  // namespace

engine::CoroutineHandle StartCoroutineInGlobalSurrogate(engine::Coroutine routine) {
  return StartOn<GlobalComponentSurrogate>(std::move(routine));
}
void StopCoroutineInGlobalSurrogate(engine::CoroutineHandle handle) {
  StopOn<GlobalComponentSurrogate>(handle);
}

engine::CoroutineHandle StartCoroutineInSceneSurrogate(engine::Coroutine routine) {
  return StartOn<SceneComponentSurrogate>(std::move(routine));
}
void StopCoroutineInSceneSurrogate(engine::CoroutineHandle handle) {
  StopOn<SceneComponentSurrogate>(handle);
}

}  // namespace Vantro::Keldra::Common::Utility::Extensions
