#pragma once
// The JSON summary written at exit with --report.
#include <nlohmann/json.hpp>
#include <string>

namespace digest::app {

struct RunFacts {
  long frames = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
  double startupMilliseconds = 0;  // process start to the first game frame, splash hold not counted
};

nlohmann::json BuildReport(const RunFacts& facts);
// Writes atomically (temporary file, then rename); false with a log line on failure.
bool WriteReport(const std::string& path, const nlohmann::json& report);

}  // namespace digest::app
