#pragma once
// When the ad managers retry a failed load, and where that timer lives.
//
// The delay after the n-th failure in a row is 2^min(n, 6) seconds: 2, 4, 8, 16, 32, then 64 for
// every further one. The timer runs on the engine's main-thread queue in real (unscaled) time, not
// on the owning component: a deactivated owner or a paused game (time scale 0) would otherwise hold
// the reload back for as long as they last, and the ad would never load again. The reload runs only
// if its manager still exists (the token it was scheduled with is alive).
#include <functional>
#include <memory>

namespace WaveloSDK {

[[nodiscard]] float RetryDelaySeconds(int retryAttempt);

// Calls `reload` once after `delaySeconds` of real time, unless `alive` has expired by then. Without
// a running engine nothing is scheduled, and false is returned.
bool ScheduleReload(float delaySeconds, std::weak_ptr<void> alive, std::function<void()> reload);

}  // namespace WaveloSDK
