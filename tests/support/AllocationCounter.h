#pragma once
// Counts heap allocations while counting is on. The global allocation functions are replaced for
// the whole program that links AllocationCounter.cpp (every test suite and benchmark); they forward
// to malloc and free, which the sanitizers still watch.
#include <cstddef>

namespace testsupport {

class AllocationCounter {
 public:
  static void Start();    // resets the count and starts counting
  static size_t Stop();   // stops counting; the allocations since Start
  static size_t Count();  // so far, counting or not
};

// Allocations made by `f`.
template <typename F>
size_t AllocationsDuring(F&& f) {
  AllocationCounter::Start();
  f();
  return AllocationCounter::Stop();
}

}  // namespace testsupport
