/*
 * Stamps each named event with a sequence number and two clocks and hands it to the store, which
 * exists only while collection is on. At quit the hook flushes first and stops the writer
 * afterwards.
 */
#include "sdk/services/AnalyticsService.h"

#include <chrono>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace sdk {

AnalyticsService::AnalyticsService(Options options) {
  if (!options.collectionEnabled) {
    engine::Log::Info("AnalyticsService: analytics collection is off; events are not saved");
    return;
  }
  _store = std::make_unique<AnalyticsEventStore>(options.dataDir, options.store);
  AnalyticsEventStore* store = _store.get();
  // The hook holds a raw pointer to the store; _flushAtQuit is declared after _store and is
  // therefore destroyed before it.
  _flushAtQuit = engine::QuitHook([store] {
    if (!store->Flush())
      engine::Log::ErrorF("AnalyticsService: not every analytics event reached {}",
                          store->FilePath().string());
    store->StopWriter();  // joined with the service, after the store's writer was told to stop too
  });
}

void AnalyticsService::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
  if (!_store) return;
  if (name.empty()) {
    engine::Log::Error("AnalyticsService: an event without a name was dropped");
    return;
  }
  AnalyticsEvent event;
  // Numbers start at 1 and are taken after the name check, so a rejected event leaves no gap.
  event.sequence = ++_sequence;
  event.wallTime = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  event.gameTime = engine::Time::TimeSinceStart();
  event.name.assign(name);
  event.parameters = std::move(parameters);
  _store->Append(std::move(event));
}

}  // namespace sdk
