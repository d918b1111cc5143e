// The banner switch served as a remote value over HTTP (a server on 127.0.0.1), through the whole
// start-up: the dependency check, the remote values' defaults, fetch and activation on the real
// service, the banner starter and the integration.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ads/facade/BannerStarter.h"
#include "ads/facade/WaveloSDK.h"
#include "ads/mediation/MaxIntegration.h"
#include "analytics/integrations/FirebaseIntegration.h"
#include "analytics/remote/RemoteConfigParamaters.h"
#include "analytics/settings/WaveloSDKSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "sdk/Services.h"
#include "sdk/ads/ScriptedAdMediation.h"
#include "sdk/services/DependencyCheckSimulation.h"
#include "sdk/services/RemoteConfigService.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

namespace ads_test {
namespace {

using Facade = WaveloSDK::WaveloSDK;

class RemoteBannerTest : public AdsTest {
 public:
  void TearDown() override {
    AdsTest::TearDown();
    sdk::Services::Reset();
  }
  // The process ends and starts again: a new engine and new SDKs over the same data folder.
  void Relaunch() {
    TearDown();
    SetUp();
  }

  // The persistent object as the shipped scenes have it, with the SDKs of one launch; started.
  void Launch() {
    mediation = std::make_shared<sdk::ScriptedAdMediation>();
    dependencies = std::make_shared<sdk::ScriptedDependencyCheck>();
    sdk::RemoteConfigService::Options remote;
    remote.source = server.Url();
    remote.dataDir = dir.Path();
    service = std::make_shared<sdk::RemoteConfigService>(std::move(remote));
    sdk::Services::SetAdMediation(mediation);
    sdk::Services::SetDependencies(dependencies);
    sdk::Services::SetRemoteConfig(service);
    auto settings = std::make_unique<WaveloSDK::WaveloSDKSettings>();
    settings->m_MaxSettings.BannerAdUnitID = "banner-unit";
    settings->m_MaxSettings.EnableBannersRemoteConfig.SetKey("enable_banner");
    engine::Resources::AddInMemory("WaveloSDKSettings", std::move(settings));
    auto paramaters = std::make_unique<WaveloSDK::RemoteConfigParamaters>();
    paramaters->BooleanParamaters.Add("enable_banner", false);
    engine::Resources::AddInMemory("RemoteConfigParamaters", std::move(paramaters));

    engine::GameObject* object = engine::GameObject::Create("WaveloSDK");
    auto* integration = object->AddComponent<WaveloSDK::MaxIntegration>();
    object->AddComponent<Facade>()->maxIntegration = integration;
    engine::GameObject* firebase = engine::GameObject::Create("FirebaseIntegration");
    firebase->transform()->SetParent(object->transform());
    firebase->AddComponent<WaveloSDK::FirebaseIntegration>();
    Frames(1, 0);
  }
  void StartBanner() {
    engine::GameObject::Create("BannerStarter")->AddComponent<WaveloSDK::BannerStarter>();
  }
  [[nodiscard]] size_t BannerShows() const {
    return static_cast<size_t>(
        std::count(mediation->calls.begin(), mediation->calls.end(), "ShowBanner(banner-unit)"));
  }

  testsupport::LocalHttpServer server{R"({"enable_banner": true})"};
  testsupport::TempDir dir;
  std::shared_ptr<sdk::ScriptedAdMediation> mediation;
  std::shared_ptr<sdk::ScriptedDependencyCheck> dependencies;
  std::shared_ptr<sdk::RemoteConfigService> service;
};

// The switch is read once, when the starter runs; in the first launch that is before the fetched
// value is activated, so the banner waits for the next launch, which starts from the values kept.
TEST_F(RemoteBannerTest, ASwitchServedOverHttpTurnsTheBannerOnAtTheNextLaunch) {
  Launch();
  server.Hold();
  ASSERT_TRUE(dependencies->Complete(sdk::DependencyStatus::Available));
  ASSERT_TRUE(server.WaitForRequests(1)) << "the start-up fetches from the server";
  StartBanner();
  EXPECT_EQ(BannerShows(), 0u) << "the default is off while the fetch is under way";
  server.Release();
  service->WaitIdle();
  EXPECT_TRUE(log->Contains("Fetch result : Success"));
  EXPECT_TRUE(log->Contains("FirebaseRemoteConfigIntegration activating completed. status: Completed"));
  EXPECT_EQ(service->GetValue("enable_banner").StringValue(), "true");
  Frames(3);
  EXPECT_EQ(BannerShows(), 0u) << "nothing reads the switch again in this launch";

  Relaunch();
  Launch();
  StartBanner();  // before this launch's own start-up has even begun
  EXPECT_EQ(BannerShows(), 1u);
  EXPECT_EQ(server.Requests(), 1) << "the values fetched a moment ago are within the cache duration";
  dependencies->Complete(sdk::DependencyStatus::Available);
  service->WaitIdle();
  EXPECT_EQ(server.Requests(), 1);
}

}  // namespace
}  // namespace ads_test
