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
//  - runtime listeners, added by code in order (engine/signal/ListenerList.h): a comparable
//    Delegate (removable by building it again) or any std::function (removable by the id
//    AddListener returns); a delegate of a destroyed engine object is skipped and dropped.
// Listeners added during Invoke are called from the next Invoke on; listeners removed during Invoke
// are not called after their removal. An exception of a callback ends that Invoke and reaches its
// caller. Code that needs only run-time listeners uses ListenerList. Main thread only.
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
#include "engine/signal/ListenerList.h"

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

template <typename... Args>
class BasicCallbackList : public PersistentCalls, public ListenerList<Args...> {
 public:
  // The stored calls, then the run-time listeners.
  void Invoke(Args... args) {
    InvokePersistent();
    ListenerList<Args...>::Invoke(args...);
  }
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
