#pragma once
// The thread that writes the store's batches, so the main thread never waits on the disk. The main
// thread hands one batch at a time to it and takes it back, with the commit's result, once written;
// until then the writer owns the batch and is the only caller of the backend. Every call here is
// the main thread's, except the writer's own loop.
//
// Waking a sleeping thread costs the waker a system call and, on a virtual machine, several
// microseconds; so between batches the writer looks for the next one every kPollEvery by itself,
// and only after kDozeAfter without one does it sleep until woken. A hand-over is then one atomic
// store, and a batch waits at most kPollEvery before its commit starts (a frame is 16 ms). A caller
// that is about to block on the writer (a save, quitting) cuts its pause between looks short.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/store/StoreBackend.h"
#include "engine/store/StoreBatch.h"

namespace engine {

class StoreWriter {
 public:
  static constexpr std::chrono::microseconds kPollEvery{1000};
  static constexpr std::chrono::milliseconds kDozeAfter{1000};

  // Starts the thread; `backend` must outlive the writer and is the writer's alone from now on.
  explicit StoreWriter(StoreBackend& backend);
  // Finishes the batch in hand (never taken back), then stops the thread and joins it.
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  // Nothing in hand: the last batch was written and taken back.
  [[nodiscard]] bool Idle() const { return _state.load(std::memory_order_acquire) == kIdle; }
  // Starts writing `batch` (only when Idle): one atomic store, and a wake-up only when the writer
  // has been without work for kDozeAfter.
  void Start(StoreBatch* batch);
  // The batch in hand once it is written, with the commit's result; null while it is being written
  // or when none is in hand.
  StoreBatch* TakeFinished(StoreCommitResult& result);
  // Blocks until the batch in hand is written.
  void Wait() const;
  // Finishes the batch in hand (take it back first), then tells the thread to end without waiting
  // for it to: the destructor joins it, so a quit can ask every writer to stop before it waits for
  // any. Nothing may be started afterwards. Idempotent.
  void Stop();
  [[nodiscard]] bool Stopped() const { return _state.load(std::memory_order_acquire) == kStop; }

 private:
  enum State : int { kIdle, kWriting, kDone, kStop };
  void Loop();
  // Ends the writer's pause between looks now (a system call: only where the caller blocks anyway).
  void Hurry() const;

  StoreBackend& _backend;
  std::atomic<int> _state{kIdle};
  std::atomic<bool> _dozing{false};  // the writer waits to be woken (sequentially consistent with _state)
  mutable std::mutex _pause;         // the writer's pause between looks, which Hurry ends
  mutable std::condition_variable _pauseEnds;
  // Owned by the side the state gives them to: the main thread in kIdle, the writer in kWriting,
  // the main thread again from kDone on.
  StoreBatch* _batch = nullptr;
  StoreCommitResult _result;
  std::vector<StoreChange> _changes;  // the writer's
  std::thread _thread;
};

}  // namespace engine
