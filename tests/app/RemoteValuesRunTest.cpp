// The executable's remote values served over HTTP by a server on 127.0.0.1, across two launches on
// the same data folder, run as the executable runs them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "engine/log/Log.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RunWithReport.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

class RemoteValuesRunTest : public ::testing::Test {
 protected:
  // A headless run of `seconds` on the test's data folder; returns the exit code and fills `report`.
  int Run(const std::string& source, double seconds, json& report) {
    return testsupport::RunWithReport({"--headless", "--seconds", std::to_string(seconds), "--data-dir",
                                       (dir.Path() / "save").string(), "--remote-config", source},
                                      dir.Path() / ("report" + std::to_string(++_runs) + ".json"), report);
  }

  testsupport::TempDir dir;
  engine::ScopedLogCapture log;

 private:
  int _runs = 0;
};

// A headless run's frames outrun the wall clock: a slow answer still lands in the run that asked,
// its values are active by the time the game scene's banner starter reads the switch, and they are
// kept for the next launch, which starts from them without fetching again.
TEST_F(RemoteValuesRunTest, ValuesServedOverHttpTurnTheBannerOnAndAreKeptForTheNextLaunch) {
  testsupport::LocalHttpServer server(R"({"enable_banner": true, "interstitial_cooldown": 45})");
  server.SetDelay(std::chrono::milliseconds(400));
  json first;
  ASSERT_EQ(Run(server.Url(), 5, first), 0);
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_TRUE(log->Contains("Fetch result : Success"));
  EXPECT_TRUE(log->Contains("FirebaseRemoteConfigIntegration activating completed. status: Completed"));
  EXPECT_EQ(first["ads"]["bannersShown"], 1);
  std::ifstream kept(dir.Path() / "save" / "remote_config.json");
  ASSERT_TRUE(kept.good());
  EXPECT_EQ(json::parse(kept)["active"]["enable_banner"], "true");

  log->Clear();
  json second;
  ASSERT_EQ(Run(server.Url(), 5, second), 0);
  EXPECT_EQ(second["ads"]["bannersShown"], 1);
  EXPECT_EQ(server.Requests(), 1) << "within the cache duration";
  EXPECT_TRUE(log->Contains("Fetch result : Success"));
}

}  // namespace
