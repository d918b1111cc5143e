#pragma once
// Runs the executable in-process as its command line would, with a report written to `reportFile`;
// returns the exit code (-1 when the options are refused, with a test failure) and fills `report` with
// the report read back (an empty object when none was written).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

namespace testsupport {

inline int RunWithReport(std::vector<std::string> args, const std::filesystem::path& reportFile,
                         nlohmann::json& report) {
  args.push_back("--report");
  args.push_back(reportFile.string());
  std::string error;
  auto options = digest::app::ParseOptions(args, error);
  EXPECT_TRUE(options) << error;
  if (!options) return -1;
  const int code = digest::app::Run(*options);
  std::ifstream in(reportFile);
  report = in.good() ? nlohmann::json::parse(in) : nlohmann::json::object();
  return code;
}

}  // namespace testsupport
