#include "app/Report.h"

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"

namespace digest::app {

nlohmann::json BuildReport(const RunFacts& facts) {
  return {{"frames", facts.frames},
          {"gameSeconds", facts.gameSeconds},
          {"wallSeconds", facts.wallSeconds},
          {"framesPerWallSecond", facts.wallSeconds > 0 ? facts.frames / facts.wallSeconds : 0.0}};
}

bool WriteReport(const std::string& path, const nlohmann::json& report) {
  std::filesystem::path target(path);
  std::filesystem::path temp = target;
  temp += ".tmp";
  {
    std::ofstream out(temp);
    if (!out) {
      engine::Log::Error("Report: cannot write " + temp.string());
      return false;
    }
    out << report.dump(2) << "\n";
    if (!out) {
      engine::Log::Error("Report: writing " + temp.string() + " failed");
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    engine::Log::Error("Report: cannot move the report to " + target.string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace digest::app
