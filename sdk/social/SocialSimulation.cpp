/*
 * Two implementations of the social interface: one answers Init through the main-thread queue
 * after a set latency, the other holds the callbacks until a test releases them. In both, the
 * initialised flag is settled before completions run, because a completion learns the outcome by
 * asking IsInitialized. The scripted one also records calls by name, in order.
 */
#include "sdk/social/SocialSimulation.h"

#include "engine/log/Log.h"
#include "engine/thread/MainThreadQueue.h"
#include "engine/time/Time.h"

namespace sdk {

SocialSimulation::SocialSimulation(SocialSettings settings, std::shared_ptr<engine::MainThreadQueue> queue)
    : _settings(settings), _queue(std::move(queue)) {}

void SocialSimulation::Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onHideUnity*/) {
  if (!_queue) return;
  // The queued task holds a plain `this`; the weak token expires with the object, so a completion
  // that falls due later returns without touching it.
  std::weak_ptr<int> alive = _alive;
  _queue->PostAt(engine::Time::RealtimeSinceStartup() + _settings.initLatency,
                 [this, alive, onInitComplete = std::move(onInitComplete)] {
                   if (!alive.lock()) return;
                   if (_settings.initFails) {
                     engine::Log::Warning("SocialSimulation: initialisation failed (as its settings ask)");
                   } else {
                     _initialized = true;
                   }
                   if (onInitComplete) onInitComplete();
                 });
}

void SocialSimulation::ActivateApp() {
  if (!_initialized) {
    engine::Log::Warning("SocialSimulation: ActivateApp before a successful initialisation; ignored");
    return;
  }
  ++_activations;
}

bool ScriptedSocial::IsInitialized() const {
  calls.emplace_back("IsInitialized");
  return _initialized;
}

void ScriptedSocial::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
  calls.emplace_back("Init");
  _completions.push_back(std::move(onInitComplete));
  _hides.push_back(std::move(onHideUnity));
}

bool ScriptedSocial::CompleteInit(bool initialized) {
  _initialized = initialized;
  if (_completions.empty()) return false;
  // Moved out first, so an Init made inside a completion is held for the next CompleteInit.
  auto completions = std::move(_completions);
  _completions.clear();
  for (auto& completion : completions)
    if (completion) completion();
  return true;
}

void ScriptedSocial::HideGame(bool isGameShown) {
  for (auto& hide : _hides)
    if (hide) hide(isGameShown);
}

}  // namespace sdk
