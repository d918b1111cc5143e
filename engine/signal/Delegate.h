#pragma once
// A comparable callback: a function pointer plus a receiver pointer, no heap and no virtual call.
// Two delegates are equal when they name the same handler on the same receiver, so a component
// removes its handler by building the same delegate again:
//   button->onClick.AddListener(Delegate<void()>::Bind<&UpgradeButton::OnButtonClick>(this));
//   button->onClick.RemoveListener(Delegate<void()>::Bind<&UpgradeButton::OnButtonClick>(this));
// A delegate does not own its receiver. When the receiver is an engine object, the delegate keeps
// the object's own address (ReceiverObject) and marks the object as a receiver, so that the lists
// that hold delegates can drop it when it is destroyed (engine/core/Object.h, ReceiverGoneHook;
// ListenerList checks the object's liveness). Any other receiver must outlive the delegate.
// Calling an empty delegate is a fault: lists never call one.
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
 public:
  // An empty delegate; lists never call one.
  Delegate() = default;

  // Handler: a member function of Receiver callable with Args.
  template <auto Handler, typename Receiver>
  requires std::is_invocable_r_v<R, decltype(Handler), Receiver&, Args...>
  [[nodiscard]] static Delegate Bind(Receiver* receiver) {
    if constexpr (std::is_base_of_v<Object, Receiver>) {
      const Object* object = receiver;
      if (object) object->NoteBoundAsReceiver();
      return Delegate(&CallObjectMember<Handler, Receiver>, reinterpret_cast<uintptr_t>(object) | kObjectTag);
    } else {
      return Delegate(&CallMember<Handler, Receiver>, reinterpret_cast<uintptr_t>(receiver));
    }
  }

  // Handler: a free (or static member) function callable with Args.
  template <auto Handler>
  requires std::is_invocable_r_v<R, decltype(Handler), Args...>
  [[nodiscard]] static Delegate Bind() { return Delegate(&CallFree<Handler>, 0); }

  // Both members are read before the call, so the handler may change the list that holds this
  // delegate.
  R operator()(Args... args) const { return _call(_receiver, std::forward<Args>(args)...); }

  explicit operator bool() const { return _call != nullptr; }
  // The receiver's address: for an engine object, the address of its Object part.
  [[nodiscard]] const void* Receiver() const {
    return reinterpret_cast<const void*>(_receiver & ~kObjectTag);
  }
  // The engine object the delegate calls into; null for other receivers and free functions.
  [[nodiscard]] const Object* ReceiverObject() const {
    return (_receiver & kObjectTag) ? static_cast<const Object*>(Receiver()) : nullptr;
  }

  friend bool operator==(const Delegate&, const Delegate&) = default;

 private:
  using Thunk = R (*)(uintptr_t receiver, Args... args);
  // Set in the receiver word when it holds an engine object (objects are at least 2-aligned).
  static constexpr uintptr_t kObjectTag = 1;

  Delegate(Thunk call, uintptr_t receiver) : _call(call), _receiver(receiver) {}

  // One thunk per handler: its address is what identifies the handler.
  template <auto Handler, typename Receiver>
  static R CallMember(uintptr_t receiver, Args... args) {
    return std::invoke(Handler, *reinterpret_cast<Receiver*>(receiver), std::forward<Args>(args)...);
  }
  template <auto Handler, typename Receiver>
  static R CallObjectMember(uintptr_t receiver, Args... args) {
    auto* object = reinterpret_cast<Object*>(receiver & ~kObjectTag);
    return std::invoke(Handler, *static_cast<Receiver*>(object), std::forward<Args>(args)...);
  }
  template <auto Handler>
  static R CallFree(uintptr_t, Args... args) {
    return std::invoke(Handler, std::forward<Args>(args)...);
  }

  Thunk _call = nullptr;
  uintptr_t _receiver = 0;  // the receiver's address; kObjectTag set for an engine object
};

}  // namespace engine
