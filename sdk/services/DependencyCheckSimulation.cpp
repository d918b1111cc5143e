/*
 * Two ways to answer a dependency check: one posts the configured status to the main-thread queue
 * for a later time, the other holds the continuations until Complete is called.
 */
#include "sdk/services/DependencyCheckSimulation.h"

#include "engine/log/Log.h"
#include "engine/thread/MainThreadQueue.h"
#include "engine/time/Time.h"

namespace sdk {

DependencyCheckSimulation::DependencyCheckSimulation(DependencyCheckSettings settings,
                                                     std::shared_ptr<engine::MainThreadQueue> queue)
    : _settings(settings), _queue(std::move(queue)) {}

void DependencyCheckSimulation::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> continuation) {
  if (!_queue) return;
  // The queued call can outlive this object, so it captures copies and this weak token instead of
  // the object; once the object is destroyed the token has expired and the continuation is not
  // run.
  std::weak_ptr<int> alive = _alive;
  const DependencyStatus status = _settings.status;
  _queue->PostAt(engine::Time::RealtimeSinceStartup() + _settings.latency,
                 [alive, status, continuation = std::move(continuation)] {
                   if (!alive.lock()) return;
                   engine::Log::InfoF("DependencyCheckSimulation: dependencies checked: {}",
                                      DependencyStatusName(status));
                   if (continuation) continuation(status);
                 });
}

void ScriptedDependencyCheck::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> continuation) {
  ++_checks;
  _pending.push_back(std::move(continuation));
}

bool ScriptedDependencyCheck::Complete(DependencyStatus status) {
  if (_pending.empty()) return false;
  // Taken out first, so a continuation that starts another check adds to an empty list and waits
  // for the next Complete.
  auto pending = std::move(_pending);
  _pending.clear();
  for (auto& continuation : pending)
    if (continuation) continuation(status);
  return true;
}

}  // namespace sdk
