#pragma once
// A list of run-time listeners: comparable delegates (removable by building them again) and
// std::functions (removable by the id AddListener returns), called in the order added.
// Listeners added during Invoke are called from the next Invoke on; listeners removed during Invoke
// are not called after their removal. A delegate whose receiver is a destroyed engine object is
// skipped and dropped. An exception of a listener ends that Invoke and reaches its caller. Main
// thread only. CallbackList.h adds the calls scene data configures.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "engine/signal/Delegate.h"

namespace engine {

// Identifies a runtime listener added as a std::function, for RemoveListener.
using ListenerId = uint64_t;

template <typename... Args>
class ListenerList {
 public:
  using Listener = Delegate<void(Args...)>;

  // An empty delegate is ignored.
  void AddListener(Listener listener) {
    if (!listener) return;
    const Object* object = listener.ReceiverObject();
    _listeners.push_back(Entry{0, listener, {}, false, object ? object->Liveness() : nullptr});
  }
  // An empty function is ignored (and gets id 0).
  ListenerId AddListener(std::function<void(Args...)> function) {
    if (!function) return 0;
    ListenerId id = _nextId++;
    _listeners.push_back(Entry{id, {}, std::move(function), false, nullptr});
    return id;
  }
  // Removes the first listener equal to `listener`; false when there is none.
  bool RemoveListener(Listener listener) {
    return RemoveWhere([&](const Entry& e) { return e.delegate && e.delegate == listener; });
  }
  bool RemoveListener(ListenerId id) {
    return id != 0 && RemoveWhere([&](const Entry& e) { return e.id == id; });
  }
  // Removes every runtime listener; the persistent calls stay.
  void RemoveAllListeners() {
    for (auto& e : _listeners) e.removed = true;
    Compact();
  }
  // Listeners still to be called: neither removed nor bound to a destroyed engine object.
  [[nodiscard]] size_t ListenerCount() const {
    size_t n = 0;
    for (const auto& e : _listeners) n += e.removed || (e.receiver && !e.receiver->alive) ? 0 : 1;
    return n;
  }

  void Invoke(Args... args) {
    ++_depth.value;
    struct Leave {
      ListenerList* list;
      ~Leave() {
        if (--list->_depth.value == 0) list->Compact();
      }
    } leave{this};
    // Entries live in a deque, so listeners appended meanwhile never move the one being called.
    const size_t count = _listeners.size();
    for (size_t i = 0; i < count; ++i) {
      Entry& e = _listeners[i];
      if (e.removed) continue;
      if (e.receiver && !e.receiver->alive) [[unlikely]] {
        e.removed = true;  // its receiver is gone: dropped once the outermost Invoke returns
        continue;
      }
      if (e.delegate)
        e.delegate(args...);
      else
        e.function(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener delegate;
    std::function<void(Args...)> function;
    bool removed;
    std::shared_ptr<detail::Liveness> receiver;  // the delegate's engine object, if it has one
  };
  // Copies of a list start outside any Invoke.
  struct Depth {
    int value = 0;
    Depth() = default;
    Depth(const Depth&) {}
    Depth& operator=(const Depth&) { return *this; }
  };

  template <typename Pred>
  bool RemoveWhere(Pred pred) {
    for (auto& e : _listeners)
      if (!e.removed && pred(e)) {
        e.removed = true;
        Compact();
        return true;
      }
    return false;
  }
  void Compact() {
    if (_depth.value > 0) return;  // erased once the outermost Invoke returns
    std::erase_if(_listeners, [](const Entry& e) { return e.removed; });
  }

  std::deque<Entry> _listeners;
  ListenerId _nextId = 1;
  Depth _depth;
};

}  // namespace engine
