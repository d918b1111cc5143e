#pragma once
// The current engine's main-thread queue (MainThreadQueue.h), for main-thread code.
#include <memory>

#include "engine/thread/MainThreadQueue.h"

namespace engine {

// The current engine's queue, for main-thread code. Without an engine a post is dropped with a
// warning. Code that hands work to another thread gives it Queue() instead of these.
class MainThread {
 public:
  static void Post(MainThreadQueue::Item item);
  static void PostAt(double dueRealTime, MainThreadQueue::Item item);
  // Due `seconds` of real time from now.
  static void PostAfter(double seconds, MainThreadQueue::Item item);
  // Null without an engine.
  [[nodiscard]] static std::shared_ptr<MainThreadQueue> Queue();
};

}  // namespace engine
