/*
 * Reads the system clock as fractional seconds since the Unix epoch.
 */
#include "engine/time/WallClock.h"

#include <chrono>

namespace engine {

double SystemWallClock::SecondsSinceEpoch() const {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
