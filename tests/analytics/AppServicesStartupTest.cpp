// The app-services integration's dependency check and the remote values' start-up it leads to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analytics/AnalyticsTypes.h"
#include "analytics/integrations/FirebaseAnalyticsIntegration.h"
#include "analytics/integrations/FirebaseIntegration.h"
#include "analytics/integrations/FirebaseRemoteConfigIntegration.h"
#include "analytics/integrations/RemoteConfigTest.h"
#include "analytics/remote/RemoteConfigParamaters.h"
#include "analytics/settings/WaveloSDKSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RecordingDrawSurface.h"
#include "engine/scene/Find.h"
#include "engine/ui/ImmediateGui.h"
#include "sdk/Services.h"
#include "sdk/services/DependencyCheckSimulation.h"
#include "sdk/services/ScriptedRemoteConfig.h"
#include "tests/framework/FrameworkTestSupport.h"

using namespace WaveloSDK;
using sdk::DependencyStatus;

namespace {

// What a start-up logs when each step succeeds, in order. Tests compare the whole list, so an
// extra, lost or swapped line fails; the failed-fetch test copies it and replaces entries 3 and 4
// by index.
const std::vector<std::string> kStartupLines = {
    "FirebaseRemoteConfigIntegration setting defaults...",
    "FirebaseRemoteConfigIntegration setting defaults completed. status: Completed",
    "FirebaseRemoteConfigIntegration fetching...",
    "FirebaseRemoteConfigIntegration fetching completed. status: Completed",
    "Fetch result : Success",
    "FirebaseRemoteConfigIntegration activating...",
    "FirebaseRemoteConfigIntegration activating completed. status: Completed",
};

// Puts a scripted dependency check and a scripted remote service behind sdk::Services, so that a
// test decides when each asynchronous step ends and how. The usual order is to add the parameter
// asset, make the integration, answer the dependency check, then finish the service's operations
// one by one with CompleteNext.
class AppServicesStartupTest : public framework_test::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    RegisterAnalyticsTypes();
    RegisterBusConfig(R"({"LogEmit": false})");  // the analytics integration listens to the game flow
    auto asset = std::make_unique<WaveloSDKSettings>();
    // An unusual number, so that Fetch(1234) in the recorded calls can only have come from this
    // asset.
    asset->m_RemoteConfigSettings.CacheDuration = 1234;
    // Resources takes ownership of the asset; the raw pointer is kept so that a test can change
    // the settings later.
    settings = static_cast<WaveloSDKSettings*>(
        engine::Resources::AddInMemory("WaveloSDKSettings", std::move(asset)));
    sdk::Services::SetDependencies(dependencies);
    sdk::Services::SetRemoteConfig(remote);
  }
  void TearDown() override {
    sdk::Services::Reset();
    FrameworkTest::TearDown();
  }
  // Returns the asset still empty. Fill its tables before the dependency check is answered,
  // because the defaults are collected during that answer.
  RemoteConfigParamaters* AddParamaters() {
    return static_cast<RemoteConfigParamaters*>(
        engine::Resources::AddInMemory("RemoteConfigParamaters", std::make_unique<RemoteConfigParamaters>()));
  }
  // The integration asks for the dependency check as it is created, so Complete can be called
  // straight after this without running a frame.
  FirebaseIntegration* MakeIntegration() {
    return engine::GameObject::Create("FirebaseIntegration")->AddComponent<FirebaseIntegration>();
  }
  // Names of the direct children only, in child order, which is also the order the GetChild
  // indices in the tests rely on.
  static std::vector<std::string> ChildNames(const engine::GameObject* object) {
    std::vector<std::string> names;
    for (engine::Transform* child : object->transform()->Children())
      names.push_back(child->gameObject()->Name());
    return names;
  }
  // The informations logged by the remote values' start-up (and the fetch result), in order.
  std::vector<std::string> StartupLines() {
    // Filtering by prefix leaves out lines from other components, so the result can be compared
    // with kStartupLines as a whole.
    std::vector<std::string> lines;
    for (const engine::LogEntry& e : log->Entries())
      if (e.text.starts_with("FirebaseRemoteConfigIntegration ") || e.text.starts_with("Fetch result"))
        lines.push_back(e.text);
    return lines;
  }

  WaveloSDKSettings* settings = nullptr;
  // Shared with sdk::Services: the integration asks through the service locator and the test
  // answers through this pointer.
  std::shared_ptr<sdk::ScriptedDependencyCheck> dependencies =
      std::make_shared<sdk::ScriptedDependencyCheck>();
  std::shared_ptr<sdk::ScriptedRemoteConfig> remote = std::make_shared<sdk::ScriptedRemoteConfig>();
};

TEST_F(AppServicesStartupTest, OnlyAnAvailableDependencyMakesTheChildIntegrationsAndStartsTheRemoteValues) {
  AddParamaters();
  const std::vector<std::pair<DependencyStatus, std::string>> statuses = {
      {DependencyStatus::Available, "Available"},
      {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
      {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
      {DependencyStatus::UnavilableMissing, "UnavilableMissing"},
      {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
      {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
      {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
      {DependencyStatus::UnavailableOther, "UnavailableOther"},
  };
  // Each pass starts with a cleared log and a new remote service, so an empty call list or an
  // absent message speaks for this status alone and not for the Available pass before it.
  for (const auto& [status, name] : statuses) {
    SCOPED_TRACE(name);
    log->Clear();
    remote = std::make_shared<sdk::ScriptedRemoteConfig>();
    sdk::Services::SetRemoteConfig(remote);
    FirebaseIntegration* integration = MakeIntegration();
    // Exactly one, because each earlier pass answered its own check.
    EXPECT_EQ(dependencies->PendingChecks(), 1u) << "asked on creation";
    Frames(2);
    EXPECT_TRUE(ChildNames(integration->gameObject()).empty()) << "nothing before the answer";
    ASSERT_TRUE(dependencies->Complete(status));
    const bool available = status == DependencyStatus::Available;
    if (available) {
      EXPECT_TRUE(log->Contains(engine::LogSeverity::Info, "Firebase dependencies resolved."));
      // Fatal on a mismatch, since the lines below index children 0 and 1 without checking that
      // they exist.
      ASSERT_EQ(
          ChildNames(integration->gameObject()),
          (std::vector<std::string>{"FirebaseAnalyticsIntegration", "FirebaseRemoteConfigIntegration"}));
      auto* analytics =
          integration->transform()->GetChild(0)->gameObject()->GetComponent<FirebaseAnalyticsIntegration>();
      ASSERT_NE(analytics, nullptr);
      EXPECT_TRUE(analytics->HasAwoken()) << "created at once";
      EXPECT_NE(integration->transform()
                    ->GetChild(1)
                    ->gameObject()
                    ->GetComponent<FirebaseRemoteConfigIntegration>(),
                nullptr);
      // Only the first operation shows up: the scripted service leaves it pending until
      // CompleteNext, so the fetch hasn't been asked for. The count is 0 because the parameter
      // asset has no entries.
      EXPECT_EQ(remote->Calls(), (std::vector<std::string>{"SetDefaults(0)"})) << "the start-up ran at once";
    } else {
      EXPECT_TRUE(
          log->Contains(engine::LogSeverity::Error, "Could not resolve all Firebase dependencies: " + name));
      EXPECT_FALSE(log->Contains("Firebase dependencies resolved."));
      EXPECT_TRUE(ChildNames(integration->gameObject()).empty());
      EXPECT_TRUE(remote->Calls().empty());
    }
    // The frame lets the destruction take effect, so this integration is gone before the next one
    // is made.
    engine::Destroy(integration->gameObject());
    Frames(1);
  }
}

TEST_F(AppServicesStartupTest,
       DefaultsGoInTableOrderEachInItsFileOrderThenFetchAndActivateFollowWhateverTheStatus) {
  RemoteConfigParamaters* p = AddParamaters();
  p->StringParamaters.Add("greeting", "hello");
  // Added out of alphabetical order on purpose: zeta has to stay ahead of alpha, which a sorted
  // container would reverse.
  p->IntegerParamaters.Add("zeta", 5);
  p->IntegerParamaters.Add("alpha", -3);
  p->BooleanParamaters.Add("enable_banner", true);
  p->FloatParamaters.Add("ratio", 0.1f);
  MakeIntegration();
  dependencies->Complete(DependencyStatus::Available);
  // Tables go string, integer, boolean, float. The ratio must arrive as the double 0.1; simply
  // widening 0.1f would give about 0.10000000149 and the comparison would fail.
  const std::vector<std::pair<std::string, sdk::RemoteDefault>> expected = {
      {"greeting", std::string("hello")},
      {"zeta", int64_t{5}},
      {"alpha", int64_t{-3}},
      {"enable_banner", true},
      {"ratio", 0.1}};
  EXPECT_EQ(remote->LastDefaults(), expected);
  // A failed fetch is only logged; the values are activated all the same.
  remote->SetLastFetchStatus(sdk::FetchStatus::Failure);
  // Each call ends the pending operation, and its continuation issues the next one: defaults, then
  // fetch, then activate. The fetch's task status feeds the "completed" line, while the status set
  // above feeds the separate "Fetch result" line.
  ASSERT_TRUE(remote->CompleteNext(sdk::TaskStatus::Completed));
  ASSERT_TRUE(remote->CompleteNext(sdk::TaskStatus::Failed));
  ASSERT_TRUE(remote->CompleteNext(sdk::TaskStatus::Completed));
  EXPECT_FALSE(remote->CompleteNext()) << "three operations, no more";
  EXPECT_EQ(remote->Calls(), (std::vector<std::string>{"SetDefaults(5)", "Fetch(1234)", "Activate"}));
  std::vector<std::string> lines = kStartupLines;
  lines[3] = "FirebaseRemoteConfigIntegration fetching completed. status: Failed";
  lines[4] = "Fetch result : Failure";
  EXPECT_EQ(StartupLines(), lines);
  for (const engine::LogEntry& e : log->Entries())
    if (e.text.starts_with("FirebaseRemoteConfigIntegration ")) {
      // Even the line that reports the failed fetch is logged as information, not as an error.
      EXPECT_EQ(e.severity, engine::LogSeverity::Info);
    }
}

// The service would get two defaults of different types for one key, so the clash is found while
// the defaults are collected. Not even the "setting defaults..." line is logged.
TEST_F(AppServicesStartupTest, AKeyInTwoTablesStopsTheStartUpBeforeTheServiceIsCalled) {
  RemoteConfigParamaters* p = AddParamaters();
  p->IntegerParamaters.Add("cooldown", 30);
  p->FloatParamaters.Add("cooldown", 30.5f);
  MakeIntegration();
  dependencies->Complete(DependencyStatus::Available);
  EXPECT_TRUE(remote->Calls().empty());
  EXPECT_TRUE(
      log->Contains(engine::LogSeverity::Error,
                    "the remote key \"cooldown\" is in IntegerParamaters and again in FloatParamaters"));
  EXPECT_TRUE(StartupLines().empty());
}

TEST_F(AppServicesStartupTest, WithoutAParameterAssetTheStartUpSaysSoAndRunsWithoutDefaults) {
  MakeIntegration();
  dependencies->Complete(DependencyStatus::Available);
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "no asset named \"RemoteConfigParamaters\""));
  // Ending one operation may queue another, so this loops until CompleteNext finds nothing
  // pending.
  while (remote->CompleteNext()) {
  }
  EXPECT_EQ(remote->Calls(), (std::vector<std::string>{"SetDefaults(0)", "Fetch(1234)", "Activate"}));
}

// The service runs the start-up's continuations on its own thread, whenever it likes: by then the
// integrations may be gone, and the settings must not be loaded there. The chain took the cache
// duration when it began.
TEST_F(AppServicesStartupTest, TheChainFinishesOffTheMainThreadAfterItsComponentIsGone) {
  AddParamaters()->BooleanParamaters.Add("enable_banner", false);
  FirebaseIntegration* integration = MakeIntegration();
  dependencies->Complete(DependencyStatus::Available);
  // SetDefaults is already pending here, so the rest of the chain has to run without the component
  // that began it.
  engine::Destroy(integration->gameObject());
  Frames(1);
  settings->m_RemoteConfigSettings.CacheDuration = 1;  // too late to matter
  remote->SetLastFetchStatus(sdk::FetchStatus::Success);
  // Continuations run on the thread that calls CompleteNext, so this thread plays the service's
  // own.
  std::thread service([this] {
    while (remote->CompleteNext()) {
    }
  });
  // Joining first means the recorded calls and the log are no longer being written when they are
  // read below.
  service.join();
  EXPECT_EQ(remote->Calls(), (std::vector<std::string>{"SetDefaults(1)", "Fetch(1234)", "Activate"}));
  EXPECT_EQ(StartupLines(), kStartupLines);
}

TEST_F(AppServicesStartupTest, ADependencyAnswerAfterTheIntegrationIsGoneMakesNothing) {
  AddParamaters();
  FirebaseIntegration* integration = MakeIntegration();
  engine::Destroy(integration->gameObject());
  Frames(1);
  // The check outlives its asker: it is still pending and takes the answer, but the callback must
  // notice that the integration is gone.
  ASSERT_TRUE(dependencies->Complete(DependencyStatus::Available));
  EXPECT_FALSE(log->Contains("Firebase dependencies resolved."));
  EXPECT_TRUE(remote->Calls().empty());
  // Inactive objects are searched too, so a child made but left switched off would also be found.
  EXPECT_EQ(engine::FindFirstObjectByType<FirebaseRemoteConfigIntegration>(engine::FindInactive::Include),
            nullptr);
}

TEST_F(AppServicesStartupTest, TheShippedDefaultsCoverEveryRemoteKeyOfTheSettings) {
  // Points the loader at the assets on disk, so a key renamed in the settings without a matching
  // default makes this test fail.
  engine::Resources::SetRoots({std::filesystem::path(DIGEST_ASSETS_DIR) / "Resources"});
  RemoteConfigParamaters* shipped = RemoteConfigParamaters::Load();
  ASSERT_NE(shipped, nullptr);
  std::optional<RemoteDefaults> defaults = FirebaseRemoteConfigIntegration::DefaultsOf(*shipped);
  ASSERT_TRUE(defaults);
  WaveloSDKSettings* shippedSettings = WaveloSDKSettings::Load();
  ASSERT_NE(shippedSettings, nullptr);
  const MaxSettings& max = shippedSettings->m_MaxSettings;
  // Returns a pointer into the defaults list, or null when the key has no entry. The return type
  // is spelled out because the two return statements would otherwise deduce different types.
  auto defaultOf = [&](const std::string& key) -> const sdk::RemoteDefault* {
    for (const auto& [k, v] : *defaults)
      if (k == key) return &v;
    return nullptr;
  };
  const sdk::RemoteDefault* banner = defaultOf(max.EnableBannersRemoteConfig.Key());
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(std::holds_alternative<bool>(*banner));
  for (const std::string& key :
       {max.InterstitialCooldownRemoteConfig.Key(), max.InitialInterstitialCooldownRemoteConfig.Key()}) {
    SCOPED_TRACE(key);
    const sdk::RemoteDefault* cooldown = defaultOf(key);
    ASSERT_NE(cooldown, nullptr);
    // Must hold before the std::get below, which throws when the variant has another type. A
    // cooldown entered in the float table would stop here.
    ASSERT_TRUE(std::holds_alternative<int64_t>(*cooldown));
    EXPECT_GE(std::get<int64_t>(*cooldown), 0);
  }
}

}  // namespace

namespace {

// No integration is made and no start-up runs: the display asks the service directly. One
// component serves all three passes, so each new text shows that the value is read again on each
// draw. "TRUE" shows that letter case doesn't matter.
TEST_F(AppServicesStartupTest, TheTestDisplayShowsTheBannerSwitchAsTheServiceAnswersItNow) {
  settings->m_MaxSettings.EnableBannersRemoteConfig.SetKey("enable_banner");
  engine::GameObject::Create("RemoteConfigTest")->AddComponent<RemoteConfigTest>();
  engine::ImmediateGuiDrawer drawer;
  for (const auto& [remoteValue, shown] :
       std::vector<std::pair<std::string, std::string>>{{"true", "enable_banner : True"},
                                                        {"false", "enable_banner : False"},
                                                        {"TRUE", "enable_banner : True"}}) {
    SCOPED_TRACE(remoteValue);
    remote->SetValue("enable_banner", remoteValue);
    // A new surface for each pass keeps earlier draws out of the count of one text.
    engine::RecordingDrawSurface surface;
    drawer.Draw(surface);
    const auto texts = surface.CallsOf(engine::DrawCall::Kind::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, shown);
    EXPECT_EQ(texts[0]->size, 48);
    EXPECT_EQ(texts[0]->position.x, 50);
  }
}

}  // namespace
