#include "engine/core/MonoBehaviour.h"

#include "engine/Engine.h"
#include "engine/log/Log.h"

namespace engine {

MonoBehaviour::~MonoBehaviour() = default;

CoroutineHandle MonoBehaviour::StartCoroutine(Coroutine routine) {
  Engine* engine = Engine::Current();
  if (!engine) {
    Log::Error("StartCoroutine: no engine is running");
    return {};
  }
  return engine->Routines().Start(this, std::move(routine));
}

void MonoBehaviour::StopCoroutine(CoroutineHandle handle) {
  if (Engine* engine = Engine::Current()) engine->Routines().Stop(handle);
}

void MonoBehaviour::StopAllCoroutines() {
  if (Engine* engine = Engine::Current()) engine->Routines().StopAllOf(this);
}

void MonoBehaviour::Invoke(std::string_view methodName, float delaySeconds) {
  if (Engine* engine = Engine::Current()) engine->Routines().Invoke(this, std::string(methodName), delaySeconds);
}

void MonoBehaviour::CancelInvoke() {
  if (Engine* engine = Engine::Current()) engine->Routines().CancelInvokesOf(this);
}

bool MonoBehaviour::IsInvoking(std::string_view methodName) const {
  Engine* engine = Engine::Current();
  return engine && engine->Routines().IsInvoking(this, methodName);
}

}  // namespace engine
