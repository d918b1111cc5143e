#pragma once
// When the ad managers retry a failed load, and where that timer lives.
//
// The delay after the n-th failure in a row is 2^min(n, 6) seconds: 2, 4, 8, 16, 32, then 64 for
// every further one. The timer runs on the engine's main-thread queue in real (unscaled) time, not
// on the owning component: a deactivated owner or a paused game (time scale 0) would otherwise hold
// the reload back for as long as they last, and the ad would never load again. The reload runs only
// if its manager still exists (the token it was scheduled with is alive).
//
// At most one reload is pending per ad unit (PendingReload): a failure while one is pending joins it
// instead of starting a second chain of retries (every show request with no ad would otherwise add
// one, and the load calls would multiply), and a successful load cancels it.
#include <functional>
#include <memory>

namespace WaveloSDK {

[[nodiscard]] float RetryDelaySeconds(int retryAttempt);

// Calls `reload` once after `delaySeconds` of real time, unless `alive` has expired by then. Without
// a running engine nothing is scheduled, and false is returned.
bool ScheduleReload(float delaySeconds, std::weak_ptr<void> alive, std::function<void()> reload);

// The one pending reload of a manager, which owns it: a reload it scheduled runs only while it exists
// and has not been cancelled since.
class PendingReload {
 public:
  // Schedules `reload` unless one is pending; false when it joined the pending one (or no engine runs).
  bool Schedule(float delaySeconds, std::function<void()> reload);
  void Cancel() { _token.reset(); }
  [[nodiscard]] bool IsPending() const { return _token != nullptr; }

 private:
  std::shared_ptr<int> _token;  // the scheduled call holds it weakly
};

}  // namespace WaveloSDK
