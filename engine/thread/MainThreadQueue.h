#pragma once
// Work handed to the main thread: by other threads (a writer, a download) and by outside SDKs that
// report "later", never inside the call that caused the report.
//
// Any thread may post. The engine drains the queue once per frame, after the timed routines (step 4
// of the frame, see Engine.h). An item runs at the first drain whose real time has reached its due
// time: the untimed items first, in posting order, then the timed ones by due time (ties: posting
// order). Items posted while a drain runs wait for the next drain, so an item that posts itself runs
// once a frame, never in a loop. An exception of an item is logged and the drain goes on.
//
// The queue owns its items until they have run; a finished item is destroyed on the main thread.
// After Close (the engine going away) pending items are dropped unrun and further posts are ignored,
// so a worker that outlives the engine can keep posting harmlessly: workers hold the queue by
// shared_ptr, never the engine.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  using Item = std::function<void()>;

  // Any thread. An empty item is ignored.
  void Post(Item item);
  // Any thread. `dueRealTime` is on the engine's real-time clock (Time::RealtimeSinceStartup).
  void PostAt(double dueRealTime, Item item);

  // Main thread: runs what is due at real time `now`; returns how many items ran. A drain started
  // from inside an item does nothing.
  size_t Drain(double now);

  // Drops every pending item; from now on posts are ignored. Main thread.
  void Close();
  [[nodiscard]] bool IsClosed() const;
  [[nodiscard]] size_t PendingCount() const;

 private:
  struct Timed {
    double due;
    uint64_t sequence;
    Item item;
  };
  static bool Later(const Timed& a, const Timed& b);  // heap order: the earliest item on top

  mutable std::mutex _mutex;
  std::vector<Item> _untimed;  // in posting order
  std::vector<Timed> _timed;   // a min-heap on (due, sequence)
  uint64_t _sequence = 0;
  bool _closed = false;

  // Only the draining (main) thread touches these; kept to reuse their capacity.
  std::vector<Item> _batch;
  bool _draining = false;
};

}  // namespace engine
