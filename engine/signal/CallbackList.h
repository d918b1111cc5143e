#pragma once
// Callback lists that data can configure, as the controls use them for clicks and pointer events.
//
// A list has two parts, called in this order by Invoke:
//  - persistent calls, stored with the scene: each names a target object of the same file and a
//    parameterless operation registered for the target's class (`f.Method("FoodEating", ...)`):
//      "onClick": [{"target": {"ref": 12}, "method": "FoodEating"}]
//    A name the class does not have fails the load with the file and the entry. A target that is a
//    game object means its first component whose class has the operation. Calls whose target has
//    been destroyed since are skipped.
//  - runtime listeners, added by code in order: a comparable Delegate (removable by building it
//    again) or any std::function (removable by the id AddListener returns).
// Listeners added during Invoke are called from the next Invoke on; listeners removed during Invoke
// are not called after their removal. An exception of a callback ends that Invoke and reaches its
// caller. Main thread only.
//
// BasicCallbackList<Args...> passes Args to the runtime listeners; persistent calls take no
// arguments, so a stored call of a one-argument list ignores the value.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/signal/Delegate.h"

namespace engine {

class ReadContext;
class WriteContext;
struct MethodInfo;
template <typename T, typename Enable>
struct Serde;

// The stored part of every callback list.
class PersistentCalls {
 public:
  [[nodiscard]] size_t GetPersistentEventCount() const { return _calls.size(); }
  // Null when the index is out of range or the target has been destroyed.
  [[nodiscard]] Object* GetPersistentTarget(size_t index) const;
  // Empty when the index is out of range.
  [[nodiscard]] std::string GetPersistentMethodName(size_t index) const;

  // Appends a call of the registered operation `method` of `target`'s class (or, for a game
  // object, of its first component that has one). False, and nothing added, when there is none.
  bool AddPersistentCall(Object* target, std::string_view method);

 protected:
  void InvokePersistent() const;

 private:
  template <typename T, typename Enable>
  friend struct Serde;

  struct Call {
    Ref<Object> target;
    std::string method;
    const MethodInfo* resolved = nullptr;  // owned by the type registry, lives for the process
  };
  // Finds the operation for `target`; a game object is replaced by its component that has it.
  static const MethodInfo* Resolve(Object*& target, std::string_view method);

  std::vector<Call> _calls;
};

// Identifies a runtime listener added as a std::function, for RemoveListener.
using ListenerId = uint64_t;

template <typename... Args>
class BasicCallbackList : public PersistentCalls {
 public:
  using Listener = Delegate<void(Args...)>;

  // An empty delegate is ignored.
  void AddListener(Listener listener) {
    if (listener) _listeners.push_back(Entry{0, listener, {}, false});
  }
  // An empty function is ignored (and gets id 0).
  ListenerId AddListener(std::function<void(Args...)> function) {
    if (!function) return 0;
    ListenerId id = _nextId++;
    _listeners.push_back(Entry{id, {}, std::move(function), false});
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
  [[nodiscard]] size_t ListenerCount() const {
    size_t n = 0;
    for (const auto& e : _listeners) n += e.removed ? 0 : 1;
    return n;
  }

  void Invoke(Args... args) {
    InvokePersistent();
    ++_depth.value;
    struct Leave {
      BasicCallbackList* list;
      ~Leave() {
        if (--list->_depth.value == 0) list->Compact();
      }
    } leave{this};
    // Entries live in a deque, so listeners appended meanwhile never move the one being called.
    const size_t count = _listeners.size();
    for (size_t i = 0; i < count; ++i) {
      Entry& e = _listeners[i];
      if (e.removed) continue;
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

using CallbackList = BasicCallbackList<>;

// Stored as an array of {"target": reference, "method": name}; see the top of this file.
template <>
struct Serde<PersistentCalls, void> {
  static void Read(const nlohmann::json& j, PersistentCalls& v, ReadContext& c);
  static nlohmann::json Write(const PersistentCalls& v, WriteContext& w);
};
template <typename... Args>
struct Serde<BasicCallbackList<Args...>, void> : Serde<PersistentCalls, void> {};

}  // namespace engine
