// The command line's say over the simulated outside SDKs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"
#include "app/SdkSetup.h"
#include "engine/data/Resources.h"
#include "sdk/SdkTypes.h"
#include "tests/support/EngineFixture.h"

namespace {

using Args = std::vector<std::string>;

// Each case is parsed from scratch with its own error string. Expected errors are matched as
// substrings, so a case may give only the telling end of a message, as "not 'UnavailableMissing'"
// does. The parser takes the spelling UnavilableMissing and refuses the regular one, so correcting
// that row would turn a passing case into a failing one.
TEST(SdkOptionsTest, FlagsAndTheirValues) {
  struct Case {
    Args args;
    std::string error;  // empty: parses
  };
  const std::vector<Case> cases = {
      {{"--ad-fill", "0"}, ""},
      {{"--ad-fill", "1"}, ""},
      {{"--ad-fill", "1.5"}, "--ad-fill takes a number from 0 to 1, not '1.5'"},
      {{"--ad-fill", "half"}, "--ad-fill takes a number from 0 to 1, not 'half'"},
      {{"--ad-latency", "0.25"}, ""},
      {{"--ad-latency", "-1"}, "--ad-latency takes a number of seconds >= 0, not '-1'"},
      {{"--ads-offline"}, ""},
      {{"--dependency-status", "UnavilableMissing"}, ""},
      {{"--dependency-status", "UnavailableMissing"}, "not 'UnavailableMissing'"},
      {{"--analytics-off"}, ""},
      {{"--remote-config", "http://127.0.0.1:8080/values.json"}, ""},
      {{"--remote-config"}, "--remote-config needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::string error;
    auto options = digest::app::ParseOptions(c.args, error);
    if (c.error.empty()) {
      EXPECT_TRUE(options) << error;
    } else {
      EXPECT_FALSE(options);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

// The setup is built on the settings asset, so an engine over the shipped assets has to exist
// before SdkSetupFor is called.
class SdkSetupTest : public testsupport::EngineTest {
 protected:
  void RegisterTypes() override { sdk::RegisterSdkTypes(); }
  void SetUp() override {
    engine::EngineOptions options;
    options.assetsDir = DIGEST_ASSETS_DIR;
    MakeEngine(std::move(options));
  }
};

TEST_F(SdkSetupTest, TheOptionsOverrideTheSettingsAsset) {
  std::string error;
  // Nearly every simulated setting gets a value unlike the shipped one. The ad's show length is
  // left out on purpose, to prove that options are laid over the asset field by field.
  auto options = digest::app::ParseOptions(
      {"--headless", "--frames", "1", "--ad-fill", "0", "--ad-latency", "0.5", "--ads-offline", "--seed",
       "42", "--dependency-status", "UnavailableOther", "--analytics-off", "--remote-config", "values.json"},
      error);
  ASSERT_TRUE(options) << error;
  const sdk::SimulationSetup setup = digest::app::SdkSetupFor(*options, "/data");
  EXPECT_EQ(setup.settings.adNetwork.fillRate, 0.0);
  EXPECT_EQ(setup.settings.adNetwork.loadLatency, 0.5);
  EXPECT_TRUE(setup.settings.adNetwork.offline);
  EXPECT_EQ(setup.settings.adNetwork.seed, 42);
  EXPECT_EQ(setup.settings.adNetwork.showLength, 15.0) << "the rest comes from the shipped asset";
  EXPECT_EQ(setup.settings.dependencies.status, sdk::DependencyStatus::UnavailableOther);
  EXPECT_FALSE(setup.analyticsEnabled);
  // A relative file name is resolved against the working directory, so the setup holds a full
  // path.
  EXPECT_EQ(setup.remoteConfigSource, (std::filesystem::current_path() / "values.json").string());
  EXPECT_EQ(setup.adViewer, sdk::AdViewer::Automatic) << "a headless run watches its ads by itself";
  EXPECT_EQ(setup.dataDir, "/data");

  // With no arguments the asset's own values must show. The fill rate is 0.9 again after the 0
  // above, so the first setup did not write its overrides back into the shared asset.
  auto window = digest::app::ParseOptions({}, error);
  ASSERT_TRUE(window);
  const sdk::SimulationSetup shipped = digest::app::SdkSetupFor(*window, "/data");
  EXPECT_EQ(shipped.settings.adNetwork.fillRate, 0.9);
  EXPECT_EQ(shipped.adViewer, sdk::AdViewer::Person);
  EXPECT_TRUE(shipped.analyticsEnabled);
  EXPECT_TRUE(shipped.remoteConfigSource.empty());

  // The autoplayer closes its ads through the overlay, as a person does.
  auto autoplay = digest::app::ParseOptions({"--headless", "--frames", "1", "--autoplay", "greedy"}, error);
  ASSERT_TRUE(autoplay) << error;
  // This run is headless like the first, which had an Automatic viewer; the autoplay option alone
  // turns it into Person.
  EXPECT_EQ(digest::app::SdkSetupFor(*autoplay, "/data").adViewer, sdk::AdViewer::Person);
}

}  // namespace
