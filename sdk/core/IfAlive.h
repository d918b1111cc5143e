#pragma once
// Wraps a callback handed to an outside SDK so that it runs only while its receiver lives. An SDK
// holds callbacks for as long as it likes (a completion arrives seconds later, after a scene change
// may have destroyed the component that asked), so a component never hands over a bare `this`:
//   social.Init(sdk::IfAlive(this, [this] { OnInitComplete(); }), ...);
#include <utility>

#include "engine/core/Object.h"

namespace sdk {

template <typename F>
[[nodiscard]] auto IfAlive(const engine::Object* receiver, F callback) {
  return
      [alive = engine::Ref<const engine::Object>(receiver), callback = std::move(callback)](auto&&... args) {
        if (alive) callback(std::forward<decltype(args)>(args)...);
      };
}

}  // namespace sdk
