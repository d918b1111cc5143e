/*
 * Turns a failure count into a delay and queues a reload on the main thread, with _token serving
 * both as the mark of a pending reload and as its permission to run.
 */
#include "ads/mediation/RetrySchedule.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Engine.h"
#include "engine/thread/MainThreadQueue.h"
#include "engine/time/Time.h"

namespace WaveloSDK {

float RetryDelaySeconds(int retryAttempt) {
  // A count of 0 or less gives 1 s; a count of 9 is clamped to 6 and gives 64 s.
  return std::ldexp(1.0f, std::clamp(retryAttempt, 0, 6));
}

bool ScheduleReload(float delaySeconds, std::weak_ptr<void> alive, std::function<void()> reload) {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine || !engine->MainQueue()) return false;
  engine->MainQueue()->PostAt(engine::Time::RealtimeSinceStartup() + delaySeconds,
                              [alive = std::move(alive), reload = std::move(reload)] {
                                if (!alive.expired()) reload();
                              });
  return true;
}

bool PendingReload::Schedule(float delaySeconds, std::function<void()> reload) {
  if (_token) return false;
  _token = std::make_shared<int>(0);
  const bool scheduled = ScheduleReload(delaySeconds, _token, [this, reload = std::move(reload)] {
    _token.reset();  // a failure of this reload schedules the next one
    reload();
  });
  // Otherwise IsPending would stay true with nothing queued, and later calls would be refused.
  if (!scheduled) _token.reset();
  return scheduled;
}

}  // namespace WaveloSDK
