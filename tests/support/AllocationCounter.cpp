/*
 * Replaces global operator new and delete with versions over malloc and free that count
 * allocations while a flag is on. Each new defined here goes through one helper, which tests the
 * flag, adds to the counter and allocates; deletes are not counted. The counter and flag are
 * shared by the whole process, so allocations of other threads count too.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<size_t> g_allocations{0};

void* CountedAllocate(size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would pass for exhaustion, so a size of zero asks for one
  // byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace testsupport {
void AllocationCounter::Start() {
  // Reset before the flag goes up, or an allocation made in between would be wiped out.
  g_allocations = 0;
  g_counting = true;
}
size_t AllocationCounter::Stop() {
  g_counting = false;
  return g_allocations;
}
size_t AllocationCounter::Count() {
  return g_allocations;
}
}  // namespace testsupport

void* operator new(size_t size) {
  return CountedAllocate(size);
}
void* operator new[](size_t size) {
  return CountedAllocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  // This form is noexcept, so the helper's bad_alloc must become a null pointer here.
  try {
    return CountedAllocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAllocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
