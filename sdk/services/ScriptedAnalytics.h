#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "sdk/services/Analytics.h"

namespace sdk {

// The double for tests: keeps every event in order.
class ScriptedAnalytics final : public IAnalytics {
 public:
  struct Event {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
  };
  std::vector<Event> events;
  void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) override {
    events.push_back(Event{std::string(name), std::move(parameters)});
  }
};

}  // namespace sdk
