/*
 * Loads the SDK simulation settings from a JSON asset and checks what comes out for good, absent,
 * out-of-range and unreadable data. Tests point the resource root at the shipped assets or at a
 * temporary directory, call Load, then compare the values and the log. Load returns usable
 * settings in each of these cases, with problems reported as errors in the log.
 */
#include "sdk/SimulationSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/DataError.h"
#include "engine/data/Resources.h"
#include "sdk/SdkTypes.h"
#include "tests/support/EngineFixture.h"

using sdk::SdkSimulationSettings;
using sdk::SimulationSettings;

namespace {

class SimulationSettingsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The JSON names its type as text, so the SDK types are registered before a test loads an
    // asset.
    sdk::RegisterSdkTypes();
  }
  // A resource root holding one SdkSimulationSettings asset with these fields.
  void UseAsset(const std::string& fields) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the root is set.
    std::ofstream(dir.Path() / "SdkSimulationSettings.json")
        << R"({"assets": [{"type": "SdkSimulationSettings", "name": "SdkSimulationSettings", "fields": )"
        << fields << "}]}";
    engine::Resources::SetRoots({dir.Path()});
  }
  testsupport::TempDir dir;
};

TEST_F(SimulationSettingsTest, TheShippedAssetLoads) {
  engine::Resources::SetRoots({std::filesystem::path(DIGEST_ASSETS_DIR) / "Resources"});
  const SimulationSettings s = SdkSimulationSettings::Load();
  EXPECT_EQ(s.adNetwork.fillRate, 0.9);
  EXPECT_EQ(s.adNetwork.showLength, 15.0);
  EXPECT_EQ(s.dependencies.status, sdk::DependencyStatus::Available);
  EXPECT_EQ(s.remoteSource.timeout, 5.0);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // log.
  EXPECT_TRUE(log->Entries().empty()) << log->Entries().front().text;
}

TEST_F(SimulationSettingsTest, AMissingAssetIsOneErrorAndTheDefaults) {
  engine::Resources::SetRoots({dir.Path()});
  const SimulationSettings s = SdkSimulationSettings::Load();
  EXPECT_EQ(s.adNetwork.fillRate, sdk::AdNetworkSettings{}.fillRate);
  ASSERT_EQ(log->Entries().size(), 1u);
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "no asset named \"SdkSimulationSettings\""));
}

TEST_F(SimulationSettingsTest, ValuesOutOfRangeAreNamedAndReplacedByTheirDefaults) {
  // A fill rate of 1.5 becomes 0.9 and a latency of -1 becomes 2. The reward time of 12 is judged
  // against this asset's own show length and becomes 10.
  UseAsset(R"({"adNetwork": {"fillRate": 1.5, "showLength": 10, "rewardTime": 12, "loadLatency": -1},
               "dependencies": {"status": "UnavailableOther"}})");
  const SimulationSettings s = SdkSimulationSettings::Load();
  EXPECT_EQ(s.adNetwork.fillRate, 0.9);
  EXPECT_EQ(s.adNetwork.loadLatency, 2.0);
  EXPECT_EQ(s.adNetwork.rewardTime, 10.0) << "a reward after the end of the ad comes at its end";
  EXPECT_EQ(s.adNetwork.showLength, 10.0);
  EXPECT_EQ(s.dependencies.status, sdk::DependencyStatus::UnavailableOther);
  EXPECT_TRUE(
      log->Contains(engine::LogSeverity::Error, "adNetwork.fillRate is 1.5, outside 0..1; using 0.9"));
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "adNetwork.loadLatency is -1"));
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "adNetwork.rewardTime is 12"));
}

TEST_F(SimulationSettingsTest, AnAssetThatDoesNotReadIsNamedWithTheFaultAndGivesTheDefaults) {
  // The three faults are a status name that is not accepted, text where a number belongs, and a
  // field name that does not exist.
  for (const char* fields : {R"({"dependencies": {"status": "UnavailableMissing"}})",
                             R"({"adNetwork": {"fillRate": "high"}})", R"({"adNetwork": {"fil": 1}})"}) {
    SCOPED_TRACE(fields);
    engine::Resources::Clear();
    // Each pass writes the same file name, so an error left from the pass before would satisfy the
    // check below by itself.
    log->Clear();
    UseAsset(fields);
    const SimulationSettings s = SdkSimulationSettings::Load();
    EXPECT_EQ(s.dependencies.status, sdk::DependencyStatus::Available);
    EXPECT_EQ(s.adNetwork.fillRate, 0.9);
    EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "SdkSimulationSettings.json"))
        << log->Entries().front().text;
  }
}

}  // namespace
