#include "sdk/Services.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/log/Log.h"
#include "sdk/ads/ScriptedAdMediation.h"
#include "sdk/services/ScriptedRemoteConfig.h"

namespace {

class ServicesTest : public ::testing::Test {
 protected:
  // The services are global state, so an SDK left installed would carry over into the next test.
  void TearDown() override { sdk::Services::Reset(); }
  engine::ScopedLogCapture log;
};

TEST_F(ServicesTest, AnInstalledSdkIsWhatCallersReach) {
  auto ads = std::make_shared<sdk::ScriptedAdMediation>();
  sdk::Services::SetAdMediation(ads);
  sdk::Services::AdMediation().LoadInterstitial("unit");
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"LoadInterstitial(unit)"}));
  EXPECT_TRUE(log->Entries().empty());
  sdk::Services::Reset();
  // A count of one means the test's own pointer is the last owner.
  EXPECT_EQ(ads.use_count(), 1) << "Reset lets go of it";
}

TEST_F(ServicesTest, AMissingSdkIsOneErrorAndAnInertStandIn) {
  sdk::IRemoteConfig& first = sdk::Services::RemoteConfig();
  sdk::IRemoteConfig& second = sdk::Services::RemoteConfig();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first.GetValue("anything"), sdk::ConfigValue());
  sdk::Services::Social().ActivateApp();
  EXPECT_EQ(log->Count("no remote-configuration service is installed"), 1u);
  EXPECT_EQ(log->Count("no social SDK is installed"), 1u);
  auto remote = std::make_shared<sdk::ScriptedRemoteConfig>();
  remote->SetValue("k", "v");
  sdk::Services::SetRemoteConfig(remote);
  EXPECT_EQ(sdk::Services::RemoteConfig().GetValue("k").StringValue(), "v");
}

}  // namespace
