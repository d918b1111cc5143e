#pragma once
// A comparable callback: a function pointer plus a receiver pointer, no heap and no virtual call.
// Two delegates are equal when they name the same handler on the same receiver, so a component
// removes its handler by building the same delegate again:
//   button->onClick.AddListener(Delegate<void()>::Bind<&UpgradeButton::OnButtonClick>(this));
//   button->onClick.RemoveListener(Delegate<void()>::Bind<&UpgradeButton::OnButtonClick>(this));
// A delegate does not own its receiver: remove it before the receiver goes away.
#include <functional>
#include <type_traits>
#include <utility>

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
    return Delegate(&CallMember<Handler, Receiver>, receiver);
  }

  // Handler: a free (or static member) function callable with Args.
  template <auto Handler>
  requires std::is_invocable_r_v<R, decltype(Handler), Args...>
  [[nodiscard]] static Delegate Bind() { return Delegate(&CallFree<Handler>, nullptr); }

  R operator()(Args... args) const { return _call(_receiver, std::forward<Args>(args)...); }

  explicit operator bool() const { return _call != nullptr; }
  [[nodiscard]] const void* Receiver() const { return _receiver; }

  friend bool operator==(const Delegate&, const Delegate&) = default;

 private:
  using Thunk = R (*)(const void* receiver, Args... args);

  Delegate(Thunk call, const void* receiver) : _call(call), _receiver(receiver) {}

  // One thunk per handler: its address is what identifies the handler.
  template <auto Handler, typename Receiver>
  static R CallMember(const void* receiver, Args... args) {
    return std::invoke(Handler, *const_cast<Receiver*>(static_cast<const Receiver*>(receiver)),
                       std::forward<Args>(args)...);
  }
  template <auto Handler>
  static R CallFree(const void*, Args... args) {
    return std::invoke(Handler, std::forward<Args>(args)...);
  }

  Thunk _call = nullptr;
  const void* _receiver = nullptr;
};

}  // namespace engine
