#pragma once
// A listener of TEvent: one handler on one receiver, stored as a function pointer and a receiver
// pointer (no heap, no virtual call). Two listeners are equal when they name the same handler on
// the same receiver, so a component removes its handler with a freshly made listener:
//   EventBus<WinStateEvent>::AddListener(EventListener<WinStateEvent>::Bind<&UiManager::OnWinState>(this));
//   EventBus<WinStateEvent>::RemoveListener(EventListener<WinStateEvent>::Bind<&UiManager::OnWinState>(this));
// The listener does not own its receiver: remove it before the receiver goes away.
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {
class Object;
}

namespace Vantro::Keldra::Common::EventBus {

template <typename TEvent>
class EventListener {
 public:
  // An empty listener; the bus never calls one.
  EventListener() = default;

  // Handler: a member function of Receiver callable as (engine::Object* sender, TEvent e).
  template <auto Handler, typename Receiver>
  requires std::is_invocable_v<decltype(Handler), Receiver&, engine::Object*, TEvent>
  [[nodiscard]] static EventListener Bind(Receiver* receiver) {
    return EventListener(&CallMember<Handler, Receiver>, receiver);
  }

  // Handler: a free (or static member) function callable as (engine::Object* sender, TEvent e).
  template <auto Handler>
  requires std::is_invocable_v<decltype(Handler), engine::Object*, TEvent>
  [[nodiscard]] static EventListener Bind() { return EventListener(&CallFree<Handler>, nullptr); }

  // An empty listener does nothing. Both pointers are read before the call, so the handler may
  // change the list that holds this listener.
  void operator()(engine::Object* sender, TEvent e) const {
    Thunk call = _call;
    const void* receiver = _receiver;
    if (call) call(receiver, sender, std::move(e));
  }

  explicit operator bool() const { return _call != nullptr; }
  [[nodiscard]] const void* Receiver() const { return _receiver; }

  friend bool operator==(const EventListener&, const EventListener&) = default;

 private:
  using Thunk = void (*)(const void* receiver, engine::Object* sender, TEvent e);

  EventListener(Thunk call, const void* receiver) : _call(call), _receiver(receiver) {}

  // One thunk per handler: its address is what identifies the handler.
  template <auto Handler, typename Receiver>
  static void CallMember(const void* receiver, engine::Object* sender, TEvent e) {
    std::invoke(Handler, *const_cast<Receiver*>(static_cast<const Receiver*>(receiver)), sender,
                std::move(e));
  }
  template <auto Handler>
  static void CallFree(const void*, engine::Object* sender, TEvent e) {
    std::invoke(Handler, sender, std::move(e));
  }

  Thunk _call = nullptr;
  const void* _receiver = nullptr;
};

}  // namespace Vantro::Keldra::Common::EventBus
