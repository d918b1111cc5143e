/*
 * Announces that a debug menu opened or closed, passing a reference to that menu.
 */
#pragma once
// Opening and closing of the debug menu; the menu concerned is also the sender.
#include <utility>

#include "engine/core/Object.h"

namespace Vantro::Keldra::Common {

// Declared only by name here; writing the summary needs the full class, to treat the menu as an
// engine::Object.
class DebugMenu;

struct DebugMenuOpenedEvent {
  // The member shares its class's name and hides it in this scope, hence the fully qualified type.
  const engine::Ref<::Vantro::Keldra::Common::DebugMenu> DebugMenu;

  explicit DebugMenuOpenedEvent(engine::Ref<::Vantro::Keldra::Common::DebugMenu> debugMenu)
      : DebugMenu(std::move(debugMenu)) {}

  template <class V>
  static void VisitMembers(V&& v) {
    v.Field("DebugMenu", &DebugMenuOpenedEvent::DebugMenu);
  }
};

struct DebugMenuClosedEvent {
  const engine::Ref<::Vantro::Keldra::Common::DebugMenu> DebugMenu;

  explicit DebugMenuClosedEvent(engine::Ref<::Vantro::Keldra::Common::DebugMenu> debugMenu)
      : DebugMenu(std::move(debugMenu)) {}

  template <class V>
  static void VisitMembers(V&& v) {
    v.Field("DebugMenu", &DebugMenuClosedEvent::DebugMenu);
  }
};

}  // namespace Vantro::Keldra::Common
