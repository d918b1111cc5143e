#pragma once
// The callbacks a menu fires when it opens or closes. Like the controls' callback lists, a menu's
// OpenEvent and CloseEvent are configured in scene data (stored calls of parameterless operations,
// engine/signal/CallbackList.h), and code adds callbacks that receive the menu at run time:
//   "OpenEvent": [{"target": {"ref": 7}, "method": "PlayOpenSound"}]
// Invoke calls the stored calls first, then the run-time callbacks in the order added. A menu's
// destruction removes the run-time callbacks; the stored calls belong to the data.
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/signal/CallbackList.h"

namespace Vantro::Keldra::Common::MenuManagement {

template <typename T>
class MenuEvent : public engine::BasicCallbackList<T*> {
 public:
  using Callback = std::function<void(T*)>;
  using CallbackId = engine::ListenerId;

  // Returns the id that removes the callback; an empty callback is not added and gets 0.
  CallbackId AddListener(Callback callback) { return Base::AddListener(std::move(callback)); }
  // False when no callback has this id.
  bool RemoveListener(CallbackId id) { return Base::RemoveListener(id); }

 private:
  using Base = engine::BasicCallbackList<T*>;
};

}  // namespace Vantro::Keldra::Common::MenuManagement

namespace engine {
// Stored as the stored calls of any callback list.
template <typename T>
struct Serde<Vantro::Keldra::Common::MenuManagement::MenuEvent<T>, void> : Serde<PersistentCalls, void> {};
}  // namespace engine
