#pragma once
// The typed publish-subscribe bus: one static listener list per event type, shared by the process.
// Emit calls every listener synchronously, most recently added first. Main thread only.
//
// Re-entrancy: a listener may add listeners (called from the next emission on), remove itself, or
// emit (the inner emission completes first). Removing other listeners mid-emission shifts entries
// under the running loop; the loop then never reads past the end, but which listeners run is
// unspecified.
//
// A listener whose receiver is an engine object destroyed without RemoveListener is removed as the
// object is destroyed (a receiver-gone hook, engine/core/Object.h), so it is never called again;
// during an emission that is a removal like any other (see above). Emitting pays nothing for it.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "framework/core/FrameworkUtils.h"
#include "framework/core/ObjectSummary.h"
#include "framework/event_bus/EventBusConfigModule.h"
#include "framework/event_bus/EventListener.h"

namespace Vantro::Keldra::Common::EventBus {

template <typename TEvent>
class EventBus {
 public:
  EventBus() = delete;

  // "EventBus<{event type}>", the prefix of every log line of this bus.
  static constexpr std::string_view TypeName = engine::kTypeShortName<EventBus<TEvent>>.View();
  // Insertion order, duplicates allowed. The bus owns the list, never the receivers.
  inline static std::vector<EventListener<TEvent>> Listeners;

  // Appends `listener`; an empty one is not added (it would never be called). Raises
  // KeldraCommonException, adding nothing, without an EventBusConfigModule.
  static void AddListener(EventListener<TEvent> listener) {
    if (Config().LogAddListener()) engine::Log::Info(fmt::format("{}: Adding listener", TypeName));
    if (!listener) return;
    [[maybe_unused]] static const bool hooked = (engine::AddReceiverGoneHook(&DropReceiver), true);
    Listeners.push_back(listener);
  }

  // Removes the earliest entry equal to `listener`, if any.
  static void RemoveListener(EventListener<TEvent> listener) {
    if (Config().LogRemoveListener()) engine::Log::Info(fmt::format("{}: Removing listener", TypeName));
    auto it = std::find(Listeners.begin(), Listeners.end(), listener);
    if (it != Listeners.end()) Listeners.erase(it);
  }

  // Calls every listener with (sender, its own copy of e), from the last added to the first. The
  // count is read once, so listeners added meanwhile wait for the next emission; each step reads
  // the list as it is now (no copy is made). A listener's exception ends the emission.
  static void Emit(engine::Object* sender, TEvent e) {
    // The configuration as kept by the module; anything but a quiet emission takes the full look-up.
    if (!EventBusConfigModule::EmitsQuietly()) [[unlikely]]
      MaybeLogEmit(sender, e);
    for (size_t index = Listeners.size(); index-- > 0;) {
      const EventListener<TEvent>* entries = Listeners.data();
      size_t count = Listeners.size();
      if (index >= count) [[unlikely]] {  // entries removed meanwhile: stay inside the list
        if (count == 0) break;
        index = count - 1;
      }
      // The call reads the delegate before running it, so a handler that grows the list is safe.
      entries[index](sender, e);
    }
  }

 private:
  static EventBusConfigModule& Config() { return EventBusConfigModule::Instance(); }

  // The receiver-gone hook: the listeners of `destroyed` go, as RemoveListener would take them.
  static void DropReceiver(const engine::Object* destroyed) {
    std::erase_if(Listeners,
                  [destroyed](const EventListener<TEvent>& l) { return l.ReceiverObject() == destroyed; });
  }

  // The emission entry; builds nothing unless LogEmit is on. The sender is not written.
  static void MaybeLogEmit([[maybe_unused]] engine::Object* sender, const TEvent& e) {
    const EventBusConfigModule& config = Config();
    if (!config.LogEmit()) return;
    std::string text = fmt::format("{0}: Emitting to {1} listeners\n", TypeName, Listeners.size());
    if (config.LogArguments()) {
      text += Core::ToObjectSummaryString(e);
      text += '\n';
    }
    engine::Log::Info(text);
  }
};

}  // namespace Vantro::Keldra::Common::EventBus
