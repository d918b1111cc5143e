#pragma once
// Which ad providers are present. A component that answers ad requests adds itself while it is
// enabled, the same span in which it listens for the requests on the event bus. Requesters that
// must not wait for an answer nobody will give ask IsAnyPresent() instead of counting the bus's
// listeners: observers (a run's statistics, a test recorder) listen too and answer nothing.
// Holds references, never owners: a provider destroyed without Remove no longer counts. The list
// is the running engine's (engine/RunLocal.h): a new engine starts with none. Main thread only.
#include "engine/core/Object.h"

namespace Vantro::Keldra::Common::AdManagement {

class AdProviders {
 public:
  AdProviders() = delete;

  // Adding a provider already present changes nothing.
  static void Add(engine::Object* provider);
  static void Remove(const engine::Object* provider);
  // True while any added provider is still alive.
  [[nodiscard]] static bool IsAnyPresent();
};

}  // namespace Vantro::Keldra::Common::AdManagement
