// The account keys of the settings asset never reach the log, whatever the SDKs go through.
#include <gtest/gtest.h>

#include <fstream>

#include "analytics/AnalyticsTypes.h"
#include "analytics/settings/WaveloSDKSettings.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/log/Log.h"
#include "sdk/SdkTypes.h"
#include "sdk/Services.h"
#include "sdk/Simulations.h"
#include "tests/support/EngineFixture.h"

namespace {

// Does nothing with the data. It is a component so that the attribution service can be given a
// receiver living on a game object, as in the game.
class Receiver : public engine::MonoBehaviour, public sdk::IConversionDataReceiver {
 public:
  void OnConversionDataSuccess(const std::string&) override {}
  void OnConversionDataFail(const std::string&) override {}
};

class SecretsTest : public testsupport::EngineTest {
 protected:
  void RegisterTypes() override {
    sdk::RegisterSdkTypes();
    WaveloSDK::RegisterAnalyticsTypes();
  }
  // Builds the engine itself in place of the base set-up, because the assets directory has to be
  // in the options when the engine is made.
  void SetUp() override {
    engine::EngineOptions options;
    options.assetsDir = DIGEST_ASSETS_DIR;
    MakeEngine(std::move(options));
  }
  void TearDown() override {
    // The services go first, while the engine they were used with still exists.
    sdk::Services::Reset();
    EngineTest::TearDown();
  }
  testsupport::TempDir dir;
};

TEST_F(SecretsTest, NoLogLineHoldsTheSdkKeyOrTheDevKey) {
  const auto logFile = dir.Path() / "run.log";
  auto fileSink = std::make_shared<engine::FileLogSink>(logFile.string());
  // Added before the settings are loaded, so that lines written while loading are searched too.
  engine::Log::AddSink(fileSink);
  WaveloSDK::WaveloSDKSettings* settings = WaveloSDK::WaveloSDKSettings::Load();
  ASSERT_NE(settings, nullptr);
  // Copied, because the engine is replaced and the settings loaded again after each round, while
  // the keys are needed until the end.
  const std::string sdkKey = settings->m_MaxSettings.SdkKey;
  const std::string devKey = settings->m_AppsFlyerSettings.DevKey;
  // An empty key would be found at position 0 of any text, so the searches at the end need both
  // keys to hold something.
  ASSERT_FALSE(sdkKey.empty());
  ASSERT_FALSE(devKey.empty());

  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before the remote config service reads it.
  std::ofstream(dir.Path() / "remote.json") << R"({"enable_banner": true})";
  // Run once online and once offline, so that lines about failures are covered as well as those
  // about success.
  for (bool offline : {false, true}) {
    sdk::SimulationSetup setup;
    setup.settings = sdk::SdkSimulationSettings::Load();
    setup.settings.adNetwork.offline = offline;
    // Lets some ads fail to display, which brings the failure messages into the log too.
    setup.settings.adNetwork.displayFailureRate = 0.3;
    setup.dataDir = dir.Path();
    setup.adViewer = sdk::AdViewer::Automatic;
    setup.remoteConfigSource = (dir.Path() / "remote.json").string();
    sdk::InstallSimulations(setup);
    const auto& max = settings->m_MaxSettings;
    sdk::IAdMediation& ads = sdk::Services::AdMediation();
    ads.SetSdkKey(sdkKey);
    ads.InitializeSdk();
    ads.CreateBanner(max.BannerAdUnitID, max.BannerPosition);
    ads.ShowBanner(max.BannerAdUnitID);
    auto* receiver = engine::GameObject::Create("Attribution")->AddComponent<Receiver>();
    sdk::Services::Attribution().InitSdk(devKey, settings->m_AppsFlyerSettings.AppID,
                                         sdk::ConversionReceiver::Of(receiver));
    sdk::Services::Attribution().StartSdk();
    sdk::Services::Social().Init({}, {});
    sdk::Services::RemoteConfig().FetchAsync(0, {});
    // Ten frames of 0.1 seconds make each pass one simulated second, two minutes in all. An
    // interstitial is requested at 0, 5, 10 and so on, 24 times, and a rewarded ad every seventh
    // second, 18 times.
    for (int second = 0; second < 120; ++second) {
      ads.LoadInterstitial(max.INTAdUnitID);
      ads.LoadRewardedAd(max.RVAdUnitID);
      if (second % 5 == 0) ads.ShowInterstitial(max.INTAdUnitID);
      if (second % 7 == 0) ads.ShowRewardedAd(max.RVAdUnitID);
      sdk::Services::Analytics().LogEvent("level_start", {{"level", second}});
      Frames(10, 0.1f);
    }
    engine->Quit();
    sdk::Services::Reset();
    // The next round needs a fresh engine after Quit. It is also made after the last round, so
    // TearDown finds one.
    MakeEngine([] {
      engine::EngineOptions o;
      o.assetsDir = DIGEST_ASSETS_DIR;
      return o;
    }());
    settings = WaveloSDK::WaveloSDKSettings::Load();
  }
  // The sink is removed and released before the file is opened for reading, so that nothing
  // written is still held back.
  engine::Log::RemoveSink(fileSink);
  fileSink.reset();
  std::ifstream in(logFile);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty log would pass the two searches below without proving anything.
  ASSERT_NE(written.find("AdNetworkSimulation"), std::string::npos) << "the run logged what it did";
  EXPECT_EQ(written.find(sdkKey), std::string::npos);
  EXPECT_EQ(written.find(devKey), std::string::npos);
  // The captured entries are searched as well as the file, since the two sinks receive the log
  // separately.
  for (const engine::LogEntry& entry : log->Entries()) {
    EXPECT_EQ(entry.text.find(sdkKey), std::string::npos) << entry.text;
    EXPECT_EQ(entry.text.find(devKey), std::string::npos) << entry.text;
  }
}

}  // namespace
