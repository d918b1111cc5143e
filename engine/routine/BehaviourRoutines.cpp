// The routine and delayed-call operations of MonoBehaviour, declared in engine/core/MonoBehaviour.h
// and defined here beside the scheduler that runs them (the current engine's).
#include "engine/EngineContext.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {
namespace {

// Looked up afresh for each operation, so a call reaches the context current at that moment; null
// when there is none, which each caller tests first.
RoutineScheduler* Scheduler() {
  EngineContext* context = CurrentContext();
  return context ? &context->routines : nullptr;
}

}  // namespace

CoroutineHandle MonoBehaviour::StartCoroutine(Coroutine routine) {
  RoutineScheduler* scheduler = Scheduler();
  // Without a scheduler the routine runs none of its body: it was created suspended, and its frame
  // is destroyed along with the parameter. The caller gets a handle of id 0, which IsValid reports
  // as false.
  if (!scheduler) {
    Log::Error("StartCoroutine: no engine is running");
    return {};
  }
  return scheduler->Start(this, std::move(routine));
}

void MonoBehaviour::StopCoroutine(CoroutineHandle handle) {
  if (RoutineScheduler* scheduler = Scheduler()) scheduler->Stop(handle);
}

void MonoBehaviour::StopAllCoroutines() {
  if (RoutineScheduler* scheduler = Scheduler()) scheduler->StopAllOf(this);
}

void MonoBehaviour::Invoke(std::string_view methodName, float delaySeconds) {
  // The name is copied because the view's characters need not outlive this call, while the delayed
  // call is looked up later.
  if (RoutineScheduler* scheduler = Scheduler())
    scheduler->Invoke(this, std::string(methodName), delaySeconds);
}

void MonoBehaviour::CancelInvoke() {
  if (RoutineScheduler* scheduler = Scheduler()) scheduler->CancelInvokesOf(this);
}

bool MonoBehaviour::IsInvoking(std::string_view methodName) const {
  RoutineScheduler* scheduler = Scheduler();
  return scheduler && scheduler->IsInvoking(this, methodName);
}

}  // namespace engine
