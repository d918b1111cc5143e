// The remote values' start-up chain on the real service, whose worker thread runs the continuations,
// against a server on 127.0.0.1 and real files. This file also runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analytics/remote/RemoteConfigStartup.h"
#include "engine/log/Log.h"
#include "sdk/services/RemoteConfigService.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

// With no `dataDir` the option stays an empty path, as in the second test. The timeout bounds how
// long a fetch that gets no answer can hold up a test.
sdk::RemoteConfigService::Options Source(std::string source, std::filesystem::path dataDir = {}) {
  sdk::RemoteConfigService::Options options;
  options.source = std::move(source);
  options.dataDir = std::move(dataDir);
  options.timeout = 2.0;
  return options;
}

std::vector<std::string> ChainLines(const engine::CaptureLogSink& log) {
  std::vector<std::string> lines;
  // Keeps only the lines of the chain, in the order they were logged, so that other lines of the
  // service cannot upset the comparison. The prefix "Startup " is the name that the tests pass to
  // StartRemoteConfig.
  for (const engine::LogEntry& e : log.Entries())
    if (e.text.starts_with("Startup ") || e.text.starts_with("Fetch result")) lines.push_back(e.text);
  return lines;
}

// Only the two lines on the fetch vary. Activation is expected to start and complete in either
// case.
std::vector<std::string> Expected(const std::string& fetchStatus, const std::string& fetchResult) {
  return {"Startup setting defaults...",
          "Startup setting defaults completed. status: Completed",
          "Startup fetching...",
          "Startup fetching completed. status: " + fetchStatus,
          "Fetch result : " + fetchResult,
          "Startup activating...",
          "Startup activating completed. status: Completed"};
}

TEST(RemoteConfigStartupThreadTest, EveryStepRunsInOrderAndActivationFollowsAFailedFetchToo) {
  testsupport::LocalHttpServer server(R"({"enable_banner": true, "interstitial_cooldown": 45})");
  testsupport::TempDir dir;
  struct Case {
    std::string name;
    std::string source;
    bool fetched;
  };
  const std::vector<Case> cases = {
      {"served over HTTP", server.Url(), true},
      {"a file that is not there", (dir.Path() / "missing.json").string(), false},
      {"no source", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScopedLogCapture log;
    // Each case gets a data directory of its own, so nothing stored by the served case could give
    // the failing ones 45 where they expect the default 30.
    sdk::RemoteConfigService service(Source(c.source, dir.Path() / c.name));
    WaveloSDK::StartRemoteConfig(service, {{"enable_banner", false}, {"interstitial_cooldown", int64_t{30}}},
                                 300, "Startup");
    // The continuations run on the worker thread, so the log and the values are read only once the
    // service has nothing left to do.
    service.WaitIdle();
    EXPECT_EQ(ChainLines(*log), c.fetched ? Expected("Completed", "Success") : Expected("Failed", "Failure"));
    // A served fetch replaces false by true and 30 by 45. After a failed one, activation has
    // nothing new and the defaults still answer.
    EXPECT_EQ(service.GetValue("enable_banner").StringValue(), c.fetched ? "true" : "false");
    EXPECT_EQ(service.GetValue("interstitial_cooldown").StringValue(), c.fetched ? "45" : "30");
  }
}

// A service that goes while a fetch is in flight cuts it short and drops what the chain asks next.
TEST(RemoteConfigStartupThreadTest, AServiceGoneMidChainEndsItQuietly) {
  testsupport::LocalHttpServer server(R"({"enable_banner": true})");
  // Holding the answer back keeps the fetch in flight for as long as the test needs.
  server.Hold();
  engine::ScopedLogCapture log;
  {
    sdk::RemoteConfigService service(Source(server.Url()));
    WaveloSDK::StartRemoteConfig(service, {}, 0, "Startup");
    // Waits until the request has arrived, so that the service is destroyed at the closing brace
    // during the fetch and not before it began.
    ASSERT_TRUE(server.WaitForRequests(1));
  }
  // Released only after the service is gone, so the answer cannot have completed the fetch.
  server.Release();
  EXPECT_TRUE(log->Contains("Fetch result : Failure"));
  EXPECT_FALSE(log->Contains("Startup activating completed")) << "nothing is activated once the service went";
}

}  // namespace
