/*
 * Runs the ad path end to end, from an emitted request through the scenario handler, the facade
 * and the integration to a scripted mediation SDK, and back to the requester's callbacks. A test
 * builds the SDK object, fires the SDK's reports by hand, then checks two records: the calls the
 * SDK received and what the requester heard. Remote values are scripted as well, which lets the
 * cooldown and banner tests change them at a chosen moment. Further tests cover a facade whose
 * integration is gone, unset or disabled, and a second facade appearing beside the first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/facade/AdScenarioHandler.h"
#include "ads/facade/BannerStarter.h"
#include "ads/facade/WaveloSDK.h"
#include "ads/mediation/MaxIntegration.h"
#include "ads/mock/VantroAds.h"
#include "analytics/settings/WaveloSDKSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "framework/ads/AdProviders.h"
#include "sdk/Services.h"
#include "sdk/ads/ScriptedAdMediation.h"
#include "sdk/services/ScriptedRemoteConfig.h"
#include "tests/ads/AdsTestSupport.h"

namespace ads_test {
namespace {

using sdk::AdFormat;
using WaveloSDK::AdScenarioHandler;
using WaveloSDK::BannerStarter;
using WaveloSDK::MaxIntegration;
using Facade = WaveloSDK::WaveloSDK;

// The ad-mediation path as the shipped scenes place it: the facade and the integration on one
// persistent object, the scenario handler in the game scene; the scripted SDK and remote values.
class IntegrationTest : public AdsTest {
 public:
  void SetUp() override {
    // The base goes first: it makes the engine and sets the resource roots, and the settings asset
    // is then added in memory on top of that.
    AdsTest::SetUp();
    sdk::Services::SetAdMediation(mediation);
    sdk::Services::SetRemoteConfig(remote);
    AddSettings();
  }

  // The settings asset with its ad units and remote keys, as the shipped one holds them.
  static void AddSettings() {
    auto settings = std::make_unique<WaveloSDK::WaveloSDKSettings>();
    WaveloSDK::MaxSettings& max = settings->m_MaxSettings;
    max.SdkKey = "secret-sdk-key";
    max.INTAdUnitID = "int-unit";
    max.RVAdUnitID = "rv-unit";
    max.BannerAdUnitID = "banner-unit";
    max.EnableBannersRemoteConfig.SetKey("banners_enabled");
    max.InterstitialCooldownRemoteConfig.SetKey("interstitial_cooldown");
    max.InitialInterstitialCooldownRemoteConfig.SetKey("initial_interstitial_cooldown");
    engine::Resources::AddInMemory("WaveloSDKSettings", std::move(settings));
  }
  void TearDown() override {
    AdsTest::TearDown();
    // Reset comes after the base teardown, so whatever runs during it still finds the scripted
    // services.
    sdk::Services::Reset();
  }

  // The persistent object with the facade and its integration; started (SDK initialised) on return.
  void MakeSdkObject() {
    engine::GameObject* object = engine::GameObject::Create("WaveloSDK");
    integration = object->AddComponent<MaxIntegration>();
    facade = object->AddComponent<Facade>();
    // The link is set after both components exist and before the first frame runs.
    facade->maxIntegration = integration;
    // A frame of zero length lets start-up work run without moving game time, which the cooldown
    // cases count from 0.
    Frames(1, 0);
  }
  void MakeHandler() {
    handler = engine::GameObject::Create("AdScenario")->AddComponent<AdScenarioHandler>();
  }

  // Matches the whole recorded text, arguments included, so a show of another ad unit does not
  // count.
  [[nodiscard]] size_t CountOf(const std::string& call) const {
    return static_cast<size_t>(std::count(mediation->calls.begin(), mediation->calls.end(), call));
  }

  std::shared_ptr<sdk::ScriptedAdMediation> mediation = std::make_shared<sdk::ScriptedAdMediation>();
  std::shared_ptr<sdk::ScriptedRemoteConfig> remote = std::make_shared<sdk::ScriptedRemoteConfig>();
  MaxIntegration* integration = nullptr;
  Facade* facade = nullptr;
  AdScenarioHandler* handler = nullptr;
};

TEST_F(IntegrationTest, BuildsItsManagersRegistersThemAndStartsTheSdkWithItsKey) {
  MakeSdkObject();
  // Start-up only hands over the key and asks for initialisation; the loads and the banner wait
  // for the SDK's own report.
  EXPECT_EQ(mediation->calls, (std::vector<std::string>{"SetSdkKey", "InitializeSdk"}));
  EXPECT_EQ(mediation->SdkKey(), "secret-sdk-key");
  mediation->FireSdkInitialized();
  EXPECT_EQ(mediation->calls,
            (std::vector<std::string>{"SetSdkKey", "InitializeSdk", "LoadInterstitial(int-unit)",
                                      "LoadRewardedAd(rv-unit)", "CreateBanner(banner-unit, BottomCenter)"}));
  // The key reaches the SDK but must not turn up in the log.
  EXPECT_FALSE(log->Contains("secret-sdk-key"));

  integration->SetEnabled(false);
  mediation->FireSdkInitialized();
  // Still the five calls from before: a second report would have added loads and a banner if the
  // managers were listening.
  EXPECT_EQ(mediation->calls.size(), 5u) << "a disabled integration's managers hear nothing";
}

TEST_F(IntegrationTest, TheHandlerRoutesBothRequestsThroughTheFacadeToTheManagers) {
  // With a zero initial cooldown the request below, made at game time 0, is not held back.
  remote->SetValue("initial_interstitial_cooldown", "0");
  MakeSdkObject();
  MakeHandler();
  EXPECT_TRUE(Vantro::Keldra::Common::AdManagement::AdProviders::IsAnyPresent());
  Emit(transcript.Interstitial());
  EXPECT_EQ(CountOf("ShowInterstitial(int-unit)"), 1u);
  mediation->FireHidden(AdFormat::Interstitial, "int-unit");
  mediation->SetRewardedReady("rv-unit", true);
  Emit(transcript.Rewarded());
  // The reward comes before the close, so the requester hears "watched" and the close adds no
  // "canceled".
  mediation->FireReward("rv-unit");
  mediation->FireHidden(AdFormat::Rewarded, "rv-unit");
  EXPECT_EQ(transcript.Take(), (std::vector<std::string>{"end", "watched"}));
  EXPECT_EQ(integration->Counts().rewardedWatched, 1);

  // Disabling the handler takes its provider away, so both kinds of request find nobody to answer
  // them.
  handler->SetEnabled(false);
  EXPECT_FALSE(Vantro::Keldra::Common::AdManagement::AdProviders::IsAnyPresent());
  Emit(transcript.Interstitial());
  Emit(transcript.Rewarded());
  EXPECT_TRUE(transcript.heard.empty()) << "no provider listens: unanswered, and nothing fails";
  // The count is still the one show from the first half of the test.
  EXPECT_EQ(CountOf("ShowInterstitial(int-unit)"), 1u);
}

TEST_F(IntegrationTest, WithTheMockProviderTooEveryRequestReachesBoth) {
  MakeSdkObject();
  MakeHandler();
  engine::GameObject::Create("VantroAds")->AddComponent<Vantro::Keldra::Common::AdManagement::VantroAds>();
  // No rewarded ad was made ready, so the handler's path answers with a cancel while the mock
  // gives its own answer.
  Emit(transcript.Rewarded());
  std::vector<std::string> heard = transcript.Take();
  // Sorted so that the check does not depend on which listener answers first.
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (std::vector<std::string>{"canceled", "failed 1"}))
      << "the handler's cancel, the mock's code 1";
}

// The cooldown decision: seconds of game time on the left, what a request without the bypass flag
// hears, and whether the SDK was asked to show.
struct CooldownCase {
  std::string name;
  std::function<void(IntegrationTest&)> act;  // after the SDK object exists, at game time 0
  // Absolute game time in seconds, not a wait after `act`.
  double requestAt;
  bool bypass;
  bool shown;
  friend void PrintTo(const CooldownCase& c, std::ostream* os) { *os << c.name; }
};

class CooldownTest : public IntegrationTest, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(CooldownTest, AnInterstitialBeforeTheReadyTimeFailsWithNoLoadedAd) {
  const CooldownCase& c = GetParam();
  MakeSdkObject();  // the initial cooldown starts here, before any remote value exists
  // Set after the integration exists, so these cases pass only if the cooldown length is looked up
  // later than creation.
  remote->SetValue("initial_interstitial_cooldown", "30");
  remote->SetValue("interstitial_cooldown", "20");
  if (c.act) c.act(*this);
  // Only the time still missing is run. When `act` has used 40 s and the request is due at 59.5,
  // this adds 19.5 s, which is 39 frames of 0.5 s.
  Seconds(static_cast<float>(c.requestAt - engine::Time::TimeSinceStart()));
  InterstitialRequestedEvent r = transcript.Interstitial();
  // Called on the facade directly so that the bypass flag can be passed along.
  facade->ShowInterstitialAd(r.onInterstitialEnd, r.onInterstitialFailed, c.bypass);
  EXPECT_EQ(CountOf("ShowInterstitial(int-unit)"), c.shown ? 1u : 0u);
  // A shown ad has told nobody anything yet, because no close was fired; a request held back is
  // answered at once with code 1.
  EXPECT_EQ(transcript.heard, c.shown ? std::vector<std::string>{} : std::vector<std::string>{"failed 1"});
  EXPECT_EQ(
      log->Contains(engine::LogSeverity::Info, "MaxIntegration: interstitial held back by its cooldown"),
      !c.shown);
}

// The ready time is the start plus the cooldown, and a request exactly on it passes: 29.5 is held
// back and 30 is shown. A rewarded request at 40 moves it to 40 + 20 = 60, so 59.5 fails and 60
// passes. Restarting the initial cooldown at 40 moves it to 40 + 30 = 70, so 69.5 fails. The
// bypass case is shown at 10, well inside the first 30 seconds.
INSTANTIATE_TEST_SUITE_P(
    Decision, CooldownTest,
    ::testing::Values(
        // The remote value arrived after creation and is read at the check.
        CooldownCase{"InitialCooldownHoldsBack", {}, 29.5, false, false},
        CooldownCase{"AfterTheInitialCooldown", {}, 30, false, true},
        CooldownCase{"TheBypassFlagGoesThroughTheFacade", {}, 10, true, true},
        CooldownCase{"ARewardedRequestRestartsItEvenWithNoAdReady",
                     [](IntegrationTest& t) {
                       t.Seconds(40);
                       // No ad was made ready, yet the request still starts the 20 s interstitial
                       // cooldown at 40.
                       t.facade->ShowRewardedAd([] {}, [] {});
                     },
                     59.5, false, false},
        CooldownCase{"AfterTheRewardedCooldown",
                     [](IntegrationTest& t) {
                       t.Seconds(40);
                       t.facade->ShowRewardedAd([] {}, [] {});
                     },
                     60, false, true},
        CooldownCase{"TheInitialCooldownCanBeRestarted",
                     [](IntegrationTest& t) {
                       t.Seconds(40);
                       t.facade->PutInstertitialInInitialCooldown();
                     },
                     69.5, false, false},
        CooldownCase{"EmptyKeysMeanNoCooldown",
                     [](IntegrationTest& t) {
                       // The key is emptied after creation, and a request at 0.5 s is shown
                       // although the 30 s value is still set under the old key.
                       t.integration->Settings().InitialInterstitialCooldownRemoteConfig.SetKey("");
                     },
                     0.5, false, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(IntegrationTest, TheBannerSwitchIsReadWhenTheStarterRunsAndHidingIgnoresIt) {
  MakeSdkObject();
  mediation->FireSdkInitialized();
  EXPECT_EQ(CountOf("CreateBanner(banner-unit, BottomCenter)"), 1u) << "created whatever the switch says";
  // A Ref reads as false once its object is destroyed, which the check after the frame relies on;
  // a raw pointer would dangle there.
  engine::Ref<engine::GameObject> starter = engine::GameObject::Create("BannerStarter");
  starter->AddComponent<BannerStarter>();  // the switch has no value yet: off
  Frames(1, 0);
  EXPECT_FALSE(starter) << "the starter removes its object";
  EXPECT_EQ(CountOf("ShowBanner(banner-unit)"), 0u);
  remote->SetValue("banners_enabled", "true");
  // Ten seconds with the switch on: the starter read it once and is gone, so nothing looks at it
  // again.
  Frames(10, 1);
  EXPECT_EQ(CountOf("ShowBanner(banner-unit)"), 0u) << "a switch turned on later shows nothing";
  // No frame runs before the check, so the starter reads the switch and asks for the banner while
  // it is being added.
  engine::GameObject::Create("BannerStarter")->AddComponent<BannerStarter>();
  EXPECT_EQ(CountOf("ShowBanner(banner-unit)"), 1u);
  EXPECT_EQ(integration->Counts().bannersShown, 1);
  // Turned off before the hide, to show that hiding goes through whatever the switch says.
  remote->SetValue("banners_enabled", "false");
  facade->HideBanner();
  EXPECT_EQ(CountOf("HideBanner(banner-unit)"), 1u);
}

// Fault mended: a starter placed before the integration in a scene file runs first.
TEST_F(IntegrationTest, AStarterThatRunsBeforeTheIntegrationIsCreatedGetsItsBannerWhenTheSdkIsReady) {
  remote->SetValue("banners_enabled", "true");
  engine::EngineOptions options;
  options.assetsDir = Fixture("ads");
  options.buildScenes = {"Scenes/StarterFirst.json"};
  // Replaces the engine SetUp made with one that can load the scene, so the resource roots and the
  // settings asset have to be put in place again.
  MakeEngine(std::move(options));
  engine::Resources::SetRoots({});
  AddSettings();
  engine::SceneManager::LoadScene(0);
  Frames(2, 0);
  ASSERT_TRUE(engine::FindFirstObjectByType<MaxIntegration>());
  // The starter asked before any integration existed; its request was kept and reached the SDK
  // once the manager was there, still ahead of initialisation.
  EXPECT_EQ(CountOf("ShowBanner(banner-unit)"), 1u) << "passed on when the banner manager was built";
  mediation->FireSdkInitialized();
  const auto create =
      std::find(mediation->calls.begin(), mediation->calls.end(), "CreateBanner(banner-unit, BottomCenter)");
  ASSERT_NE(create, mediation->calls.end());
  // The search starts at the create call, so the earlier show cannot satisfy it; a second one must
  // follow the creation.
  EXPECT_NE(std::find(create, mediation->calls.end(), "ShowBanner(banner-unit)"), mediation->calls.end())
      << "and shown again once the banner exists";
}

// Fault mended: the facade outlives the scene of its integration.
struct DeadIntegrationCase {
  std::string name;
  std::function<void(IntegrationTest&)> breakIt;
  // The end of the expected error message, compared word for word after the object's name.
  std::string why;
  friend void PrintTo(const DeadIntegrationCase& c, std::ostream* os) { *os << c.name; }
};

class DeadIntegrationTest : public IntegrationTest,
                            public ::testing::WithParamInterface<DeadIntegrationCase> {};

TEST_P(DeadIntegrationTest, EveryFacadeCallAnswersNoAdWithAnError) {
  MakeSdkObject();
  MakeHandler();
  // Broken only after the facade and handler are up, so requests still travel the whole route and
  // fail at the last step.
  GetParam().breakIt(*this);
  Emit(transcript.Interstitial());
  Emit(transcript.Rewarded());
  facade->ShowBanner();
  facade->HideBanner();
  facade->PutInstertitialInInitialCooldown();
  // Only the two requests have someone to answer: the interstitial fails with code 1 and the
  // rewarded one is cancelled. The banner and cooldown calls leave nothing but their error in the
  // log.
  EXPECT_EQ(transcript.heard, (std::vector<std::string>{"failed 1", "canceled"}));
  for (const char* op : {"ShowInterstitialAd", "ShowRewardedAd", "ShowBanner", "HideBanner",
                         "PutInstertitialInInitialCooldown"})
    EXPECT_TRUE(log->Contains(
        engine::LogSeverity::Error,
        std::string("WaveloSDK: ") + op + ": the maxIntegration of 'WaveloSDK' " + GetParam().why))
        << op;
}

INSTANTIATE_TEST_SUITE_P(
    Facade, DeadIntegrationTest,
    ::testing::Values(
        DeadIntegrationCase{"Destroyed", [](IntegrationTest& t) { engine::DestroyImmediate(t.integration); },
                            "has been destroyed"},
        DeadIntegrationCase{"NotSet", [](IntegrationTest& t) { t.facade->maxIntegration = nullptr; },
                            "is not set"},
        DeadIntegrationCase{"Disabled", [](IntegrationTest& t) { t.integration->SetEnabled(false); },
                            "is disabled"}),
    [](const auto& info) { return info.param.name; });

TEST_F(IntegrationTest, ADuplicateFacadeHandsItsLiveIntegrationToTheSurvivorBeforeItGoes) {
  MakeSdkObject();
  // The survivor is left with a dead integration, the condition under which it takes over the
  // duplicate's.
  engine::DestroyImmediate(integration);  // gone with its scene
  engine::GameObject* later = engine::GameObject::Create("LaterSdk");
  // Kept inactive while it is put together, so that the duplicate check runs at SetActive(true),
  // when the facade already has its integration to hand over.
  later->SetActive(false);
  auto* laterIntegration = later->AddComponent<MaxIntegration>();
  engine::Ref<Facade> duplicate = later->AddComponent<Facade>();
  duplicate->maxIntegration = laterIntegration;
  later->SetActive(true);
  EXPECT_FALSE(duplicate) << "the duplicate removed itself";
  ASSERT_EQ(Facade::Instance().Get(), facade);
  EXPECT_EQ(facade->maxIntegration.Get(), laterIntegration);
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Warning, "[GlobalSingleton] Destroying duplicate of"));

  // A survivor whose own integration is alive keeps it.
  engine::GameObject* third = engine::GameObject::Create("ThirdSdk");
  third->SetActive(false);
  auto* thirdIntegration = third->AddComponent<MaxIntegration>();
  third->AddComponent<Facade>()->maxIntegration = thirdIntegration;
  third->SetActive(true);
  // The third integration is not taken: the survivor's present one is alive.
  EXPECT_EQ(facade->maxIntegration.Get(), laterIntegration);
}

}  // namespace
}  // namespace ads_test
