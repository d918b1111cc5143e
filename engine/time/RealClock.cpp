/*
 * Measures real time as seconds elapsed on the steady clock since the object was built.
 */
#include "engine/time/RealClock.h"

#include <chrono>

namespace engine {
namespace {

int64_t SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

SteadyRealClock::SteadyRealClock() : _startNanoseconds(SteadyNanoseconds()) {}

double SteadyRealClock::Now() {
  // Subtracts as integers first, so a large clock origin costs no precision in the double.
  return static_cast<double>(SteadyNanoseconds() - _startNanoseconds) * 1e-9;
}

}  // namespace engine
