#pragma once
// One listener on one bus while it is enabled: Enable adds it (once), Disable removes it (once),
// and destruction removes it if it is still on the bus. A component keeps one as a member bound to
// itself, so the listener it adds in OnEnable is by construction the one it removes in OnDisable:
//   EventSubscription<WinStateEvent>
//   _onWin{EventListener<WinStateEvent>::Bind<&UiManager::OnWinState>(this)}; void OnEnable() override {
//   _onWin.Enable(); } void OnDisable() override { _onWin.Disable(); }
// Enable raises what AddListener raises (no bus configuration) and then stays disabled. Main
// thread only.
#include <algorithm>

#include "framework/event_bus/EventBus.h"
#include "framework/event_bus/EventListener.h"

namespace Vantro::Keldra::Common::EventBus {

template <typename TEvent>
class EventSubscription {
 public:
  explicit EventSubscription(EventListener<TEvent> listener) : _listener(listener) {}
  ~EventSubscription() {
    // Quietly: the bus's configuration may be gone by now, and a destructor must not raise.
    if (!_enabled) return;
    auto& listeners = EventBus<TEvent>::Listeners;
    if (auto it = std::find(listeners.begin(), listeners.end(), _listener); it != listeners.end())
      listeners.erase(it);
  }
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;

  void Enable() {
    if (_enabled) return;
    EventBus<TEvent>::AddListener(_listener);
    _enabled = true;
  }
  void Disable() {
    if (!_enabled) return;
    _enabled = false;
    EventBus<TEvent>::RemoveListener(_listener);
  }
  [[nodiscard]] bool IsEnabled() const { return _enabled; }

 private:
  EventListener<TEvent> _listener;
  bool _enabled = false;
};

}  // namespace Vantro::Keldra::Common::EventBus
