#pragma once
// The game's analytics (IAnalytics): each event gets its session's next sequence number, the wall
// time and the game time, and goes to the event store's writer thread (AnalyticsEventStore.h); the
// store is flushed when the application quits, and its writer told to end (events logged later
// are written by whoever flushes or destroys the store). With collection off, events are dropped and no file
// is opened. Main thread only.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/app/QuitHooks.h"
#include "sdk/services/Analytics.h"
#include "sdk/services/AnalyticsEventStore.h"

namespace sdk {

class AnalyticsService final : public IAnalytics {
 public:
  struct Options {
    std::filesystem::path dataDir;
    bool collectionEnabled = true;
    AnalyticsEventStore::Options store;
  };
  explicit AnalyticsService(Options options);

  void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) override;
  // Null when collection is off.
  [[nodiscard]] AnalyticsEventStore* Store() const { return _store.get(); }

 private:
  std::unique_ptr<AnalyticsEventStore> _store;
  engine::QuitHook _flushAtQuit;
  int64_t _sequence = 0;
};

}  // namespace sdk
