#pragma once
// The app-services platform's analytics: named events with named parameters, each an integer or a
// text. Main thread only; logging an event costs the caller a queue push, never disk work.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk {

struct AnalyticsParameter {
  std::string name;
  std::variant<int64_t, std::string> value;

  AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(int64_t{v}) {}
  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  bool operator==(const AnalyticsParameter&) const = default;
};

// The platform's predefined names.
namespace AnalyticsNames {
inline constexpr std::string_view EventLevelStart = "level_start";
inline constexpr std::string_view EventLevelEnd = "level_end";
inline constexpr std::string_view ParameterLevel = "level";
inline constexpr std::string_view ParameterLevelName = "level_name";
}  // namespace AnalyticsNames

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) = 0;
};

}  // namespace sdk
