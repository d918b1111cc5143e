// The install-attribution and social integrations as they start with the persistent scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsTypes.h"
#include "analytics/integrations/AppsFlyerIntegration.h"
#include "analytics/integrations/FacebookIntegration.h"
#include "analytics/settings/WaveloSDKSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/Resources.h"
#include "sdk/Services.h"
#include "sdk/attribution/AttributionSimulation.h"
#include "sdk/social/SocialSimulation.h"
#include "tests/support/EngineFixture.h"

using namespace WaveloSDK;

namespace {

// Puts a settings asset in memory and scripted services in place before any integration is made.
// Both services record their calls as text, so a test can compare the whole sequence.
class StartupIntegrationsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterAnalyticsTypes();
    auto asset = std::make_unique<WaveloSDKSettings>();
    asset->m_AppsFlyerSettings = AppsFlyerSettings{"dev-key-123", "app.id", true, true};
    // The resources take over the asset, and this plain pointer is kept so that a test can change
    // its fields before it makes an integration.
    settings = static_cast<WaveloSDKSettings*>(
        engine::Resources::AddInMemory("WaveloSDKSettings", std::move(asset)));
    sdk::Services::SetAttribution(attribution);
    sdk::Services::SetSocial(social);
  }
  void TearDown() override {
    sdk::Services::Reset();
    EngineTest::TearDown();
  }
  template <typename T>
  T* Make() {
    // Adding the component is not enough: the calls to the SDK come when it starts, on the frame
    // that follows.
    T* made = engine::GameObject::Create("Integration")->AddComponent<T>();
    Frames(1);  // started
    return made;
  }

  WaveloSDKSettings* settings = nullptr;
  std::shared_ptr<sdk::ScriptedAttribution> attribution = std::make_shared<sdk::ScriptedAttribution>();
  std::shared_ptr<sdk::ScriptedSocial> social = std::make_shared<sdk::ScriptedSocial>();
};

// Comparing the whole list fixes the order: initialise, start, then set debug. Debug is set
// explicitly to false as well, while the receiver is passed only when conversion data is wanted.
TEST_F(StartupIntegrationsTest, AttributionIsInitialisedStartedAndSetToDebugWithTheReceiverOnlyWhenAsked) {
  for (bool conversionData : {true, false}) {
    SCOPED_TRACE(conversionData);
    // The same service is used for both passes, so the calls of the first must go before the
    // second is compared.
    attribution->calls.clear();
    // Changed before Make, because the integration reads the settings as it starts.
    settings->m_AppsFlyerSettings.GetConversionData = conversionData;
    settings->m_AppsFlyerSettings.IsDebug = conversionData;
    auto* integration = Make<AppsFlyerIntegration>();
    const std::string receiver = conversionData ? "receiver" : "no receiver";
    EXPECT_EQ(attribution->calls,
              (std::vector<std::string>{"InitSdk(app.id, " + receiver + ")", "StartSdk",
                                        conversionData ? "SetIsDebug(true)" : "SetIsDebug(false)"}));
    EXPECT_EQ(attribution->DevKey(), "dev-key-123");
    // The receiver is the integration itself, so it is what conversion data would reach.
    EXPECT_EQ(attribution->Receiver().Get(), conversionData ? integration : nullptr);
    EXPECT_FALSE(log->Contains("dev-key-123")) << "the developer key stays out of the log";
  }
}

TEST_F(StartupIntegrationsTest, SocialSdkIsActivatedOnceInitialisedAndAFailedInitialisationIsOnlyLogged) {
  struct Case {
    const char* name;
    bool initialisedBefore;
    bool initSucceeds;
    std::vector<std::string> calls;  // after the completion, if any
    bool failureLogged;
  };
  // An initialised SDK is asked once and activated. Otherwise Init is called and its completion
  // asks again: yes leads to ActivateApp, no leads to the log line alone. That is why
  // `IsInitialized` appears twice in the last two cases.
  const std::vector<Case> cases = {
      {"already initialised", true, true, {"IsInitialized", "ActivateApp"}, false},
      {"initialised now", false, true, {"IsInitialized", "Init", "IsInitialized", "ActivateApp"}, false},
      {"initialisation fails", false, false, {"IsInitialized", "Init", "IsInitialized"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new service for each case starts with an empty call list, and integrations left from
    // earlier cases keep their callbacks on the old one.
    social = std::make_shared<sdk::ScriptedSocial>();
    sdk::Services::SetSocial(social);
    social->SetInitialized(c.initialisedBefore);
    log->Clear();
    Make<FacebookIntegration>();
    // The first case never calls Init and so has nothing to complete, which is why the result is
    // not checked here.
    social->CompleteInit(c.initSucceeds);
    social->HideGame(false);  // the hide callback does nothing
    EXPECT_EQ(social->calls, c.calls);
    EXPECT_EQ(log->Contains(engine::LogSeverity::Info, "Failed to Initialize the Facebook SDK"),
              c.failureLogged);
  }
}

TEST_F(StartupIntegrationsTest, ASocialCompletionAfterTheIntegrationIsGoneReachesNothing) {
  auto* integration = Make<FacebookIntegration>();
  // Destruction is put off to the frame, so one has to run before the integration is really gone.
  engine::Destroy(integration->gameObject());
  Frames(1);
  // True shows that the completion was still pending. With no second `IsInitialized` in the list,
  // it did not get as far as the integration's own code.
  EXPECT_TRUE(social->CompleteInit(false));
  EXPECT_EQ(social->calls, (std::vector<std::string>{"IsInitialized", "Init"}));
  EXPECT_FALSE(log->Contains("Failed to Initialize the Facebook SDK"));
}

}  // namespace
