#pragma once
// The callbacks a menu fires when it opens or closes; each receives the menu. Only callbacks added
// at run time exist for now, so a menu's destruction removes them all.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Vantro::Keldra::Common::MenuManagement {

template <typename T>
class MenuEvent {
 public:
  using Callback = std::function<void(T*)>;
  using CallbackId = uint64_t;

  // Returns the id that removes the callback; an empty callback is not added and gets 0.
  CallbackId AddListener(Callback callback) {
    if (!callback) return 0;
    _callbacks.emplace_back(_nextId, std::move(callback));
    return _nextId++;
  }
  // False when no callback has this id.
  bool RemoveListener(CallbackId id) {
    return std::erase_if(_callbacks, [id](const auto& entry) { return entry.first == id; }) > 0;
  }
  void RemoveAllListeners() { _callbacks.clear(); }
  [[nodiscard]] size_t ListenerCount() const { return _callbacks.size(); }

  // Calls every callback in the order added. Works on a copy of the list, so callbacks may add or
  // remove callbacks (seen from the next Invoke on).
  void Invoke(T* menu) const {
    std::vector<std::pair<CallbackId, Callback>> callbacks = _callbacks;
    for (const auto& entry : callbacks) entry.second(menu);
  }

 private:
  std::vector<std::pair<CallbackId, Callback>> _callbacks;
  CallbackId _nextId = 1;
};

}  // namespace Vantro::Keldra::Common::MenuManagement
