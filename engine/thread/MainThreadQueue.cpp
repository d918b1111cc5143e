#include "engine/thread/MainThreadQueue.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/log/Log.h"

namespace engine {

bool MainThreadQueue::Later(const Timed& a, const Timed& b) {
  return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
}

void MainThreadQueue::Post(Item item) {
  if (!item) return;
  std::lock_guard lock(_mutex);
  if (_closed) return;
  _untimed.push_back(std::move(item));
}

void MainThreadQueue::PostAt(double dueRealTime, Item item) {
  if (!item) return;
  // A due time that is not a number would break the heap's order; it means "as soon as possible".
  if (std::isnan(dueRealTime)) dueRealTime = -std::numeric_limits<double>::infinity();
  std::lock_guard lock(_mutex);
  if (_closed) return;
  _timed.push_back(Timed{dueRealTime, _sequence++, std::move(item)});
  std::push_heap(_timed.begin(), _timed.end(), Later);
}

size_t MainThreadQueue::Drain(double now) {
  if (_draining) return 0;
  _draining = true;
  _batch.clear();
  {
    std::lock_guard lock(_mutex);
    if (_closed) {
      _draining = false;
      return 0;
    }
    _batch.swap(_untimed);  // the emptied batch becomes the new posting buffer, capacity kept
    while (!_timed.empty() && _timed.front().due <= now) {
      std::pop_heap(_timed.begin(), _timed.end(), Later);
      _batch.push_back(std::move(_timed.back().item));
      _timed.pop_back();
    }
  }
  size_t ran = 0;
  for (Item& item : _batch) {
    if (IsClosed()) break;  // an item shut the engine down: the rest is dropped like the pending ones
    ++ran;
    try {
      item();
    } catch (const std::exception& e) {
      Log::ErrorF("An item posted to the main thread threw: {}", e.what());
    } catch (...) {
      Log::Error("An item posted to the main thread threw something that is not an exception");
    }
  }
  _batch.clear();
  _draining = false;
  return ran;
}

void MainThreadQueue::Close() {
  std::vector<Item> untimed;
  std::vector<Timed> timed;
  {
    std::lock_guard lock(_mutex);
    _closed = true;
    untimed.swap(_untimed);
    timed.swap(_timed);
  }
  // Destroyed outside the lock: an item's captures may post (and so lock) as they go.
}

bool MainThreadQueue::IsClosed() const {
  std::lock_guard lock(_mutex);
  return _closed;
}

size_t MainThreadQueue::PendingCount() const {
  std::lock_guard lock(_mutex);
  return _untimed.size() + _timed.size();
}

}  // namespace engine
