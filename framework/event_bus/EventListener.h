#pragma once
// A listener of TEvent: the engine's comparable delegate (engine/signal/Delegate.h) with the bus's
// fixed signature (engine::Object* sender, TEvent e). Two listeners are equal when they name the
// same handler on the same receiver, so a component removes its handler with a freshly made one:
//   EventBus<WinStateEvent>::AddListener(EventListener<WinStateEvent>::Bind<&UiManager::OnWinState>(this));
//   EventBus<WinStateEvent>::RemoveListener(EventListener<WinStateEvent>::Bind<&UiManager::OnWinState>(this));
// A listener bound to an engine object is never called once that object is destroyed; the bus then
// drops it. Any other receiver must be removed before it goes away (or use EventSubscription).
#include "engine/signal/Delegate.h"

namespace Vantro::Keldra::Common::EventBus {

template <typename TEvent>
using EventListener = engine::Delegate<void(engine::Object* sender, TEvent e)>;

}  // namespace Vantro::Keldra::Common::EventBus
