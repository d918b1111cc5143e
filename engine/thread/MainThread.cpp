/*
 * Forwards posts to the queue of whichever engine is current at the moment of the call. The
 * posting calls share one lookup, which warns when there is no engine; Queue returns null without
 * a warning.
 */
#include "engine/thread/MainThread.h"

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
MainThreadQueue* CurrentQueue(const char* what) {
  Engine* engine = Engine::Current();
  if (!engine) {
    Log::WarningF("MainThread::{}: no engine is running; the item is dropped", what);
    return nullptr;
  }
  return engine->MainQueue().get();
}
}  // namespace

void MainThread::Post(MainThreadQueue::Item item) {
  if (MainThreadQueue* queue = CurrentQueue("Post")) queue->Post(std::move(item));
}

void MainThread::PostAt(double dueRealTime, MainThreadQueue::Item item) {
  if (MainThreadQueue* queue = CurrentQueue("PostAt")) queue->PostAt(dueRealTime, std::move(item));
}

void MainThread::PostAfter(double seconds, MainThreadQueue::Item item) {
  // The delay becomes an absolute due time here, so it counts from the post, not from the next
  // drain.
  if (MainThreadQueue* queue = CurrentQueue("PostAfter"))
    queue->PostAt(Time::RealtimeSinceStartup() + seconds, std::move(item));
}

std::shared_ptr<MainThreadQueue> MainThread::Queue() {
  Engine* engine = Engine::Current();
  return engine ? engine->MainQueue() : nullptr;
}

}  // namespace engine
