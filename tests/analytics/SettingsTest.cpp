/*
 * Checks how the SDK settings are loaded from an asset and how integrations reach them. The tests
 * point the resource roots at the shipped assets or at a temporary directory, then load the
 * settings directly or through an integration. A direct load gives null on failure, while an
 * integration falls back to default settings and tries again on later access.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "analytics/AnalyticsTypes.h"
#include "analytics/integrations/BaseIntegrasion.h"
#include "analytics/settings/WaveloSDKSettings.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

using namespace WaveloSDK;

namespace {

// Adds nothing to the base, whose access to the settings is what the tests are after.
class TestIntegration final : public BaseIntegrasion {};

class SettingsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterAnalyticsTypes();
    // The name given here is the one that the error about a missing asset must contain.
    engine::TypeRegistry::Register<TestIntegration, BaseIntegrasion>("SettingsTestIntegration");
  }
  static void UseShippedResources() {
    // Replaces the roots and does not add to them, so a test can move from the empty directory to
    // the shipped assets halfway.
    engine::Resources::SetRoots({std::filesystem::path(DIGEST_ASSETS_DIR) / "Resources"});
  }
  TestIntegration* MakeIntegration() {
    return engine::GameObject::Create("Integration")->AddComponent<TestIntegration>();
  }
  testsupport::TempDir empty;
};

// Pins the values that the other code and tests rely on. The three remote keys must match the
// names the remote service uses, as a differing key would quietly read as never set.
TEST_F(SettingsTest, TheShippedAssetHasTestAdUnitsPlaceholderKeysAndRemoteKeys) {
  UseShippedResources();
  WaveloSDKSettings* settings = WaveloSDKSettings::Load();
  ASSERT_NE(settings, nullptr);
  const MaxSettings& max = settings->m_MaxSettings;
  EXPECT_FALSE(max.SdkKey.empty());
  EXPECT_EQ(max.INTAdUnitID, "test-interstitial-unit");
  EXPECT_EQ(max.RVAdUnitID, "test-rewarded-unit");
  EXPECT_EQ(max.BannerAdUnitID, "test-banner-unit");
  EXPECT_EQ(max.BannerPosition, sdk::BannerPosition::BottomCenter);
  EXPECT_EQ(max.EnableBannersRemoteConfig.Key(), "enable_banner");
  EXPECT_EQ(max.InterstitialCooldownRemoteConfig.Key(), "interstitial_cooldown");
  EXPECT_EQ(max.InitialInterstitialCooldownRemoteConfig.Key(), "initial_interstitial_cooldown");
  EXPECT_EQ(settings->m_RemoteConfigSettings.CacheDuration, 300u);
  EXPECT_EQ(settings->m_AppsFlyerSettings.AppID, "digest.example.app");
  EXPECT_EQ(WaveloSDKSettings::TypeName, "WaveloSDKSettings");
  EXPECT_EQ(WaveloSDKSettings::MenuName, "WaveloSDKSettings");
}

TEST_F(SettingsTest, DefaultsOnConstruction) {
  const WaveloSDKSettings settings;
  EXPECT_EQ(settings.m_MaxSettings.BannerPosition, sdk::BannerPosition::BottomCenter);
  // An asset can give the position as a number, as the last test does, so the number behind the
  // name must not shift when the enum changes.
  EXPECT_EQ(static_cast<int>(settings.m_MaxSettings.BannerPosition), 7);
  EXPECT_TRUE(settings.m_MaxSettings.SdkKey.empty());
  EXPECT_TRUE(settings.m_MaxSettings.EnableBannersRemoteConfig.Key().empty());
  EXPECT_EQ(settings.m_RemoteConfigSettings.CacheDuration, 300u);
  EXPECT_FALSE(settings.m_AppsFlyerSettings.GetConversionData);
  EXPECT_FALSE(settings.m_AppsFlyerSettings.IsDebug);
}

// Comparing pointers shows that both integrations share a single object, and that a second access
// returns it again and not a copy.
TEST_F(SettingsTest, TwoIntegrationsEachLoadTheAssetOnFirstAccessAndKeepIt) {
  UseShippedResources();
  TestIntegration* a = MakeIntegration();
  TestIntegration* b = MakeIntegration();
  WaveloSDKSettings* first = a->Settings();
  EXPECT_EQ(b->Settings(), first) << "one asset, loaded by name";
  EXPECT_EQ(a->Settings(), first);
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(SettingsTest, AMissingAssetIsOneErrorAndDefaultsUntilItCanBeLoaded) {
  engine::Resources::SetRoots({empty.Path()});
  TestIntegration* integration = MakeIntegration();
  WaveloSDKSettings* defaults = integration->Settings();
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(defaults->m_RemoteConfigSettings.CacheDuration, 300u);
  // The second access finds no asset either, yet gives the same defaults object and adds no second
  // error.
  EXPECT_EQ(integration->Settings(), defaults);
  EXPECT_EQ(log->Count("no settings asset named \"WaveloSDKSettings\""), 1u);
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "SettingsTestIntegration"));

  UseShippedResources();  // the asset appears: the next access loads it
  WaveloSDKSettings* loaded = integration->Settings();
  // The defaults are only a stopgap: once the asset loads, another object is returned. Code that
  // kept the earlier pointer would go on reading the defaults.
  EXPECT_NE(loaded, defaults);
  EXPECT_EQ(loaded->m_MaxSettings.RVAdUnitID, "test-rewarded-unit");
}

TEST_F(SettingsTest, AnAssetThatDoesNotReadNamesItsFileAndThePlace) {
  // 12 is not accepted as a banner position. The stream closes at the end of the statement, so the
  // whole file is there when Load reads it.
  std::ofstream(empty.Path() / "WaveloSDKSettings.json")
      << R"({"assets": [{"type": "WaveloSDKSettings", "name": "WaveloSDKSettings",
             "fields": {"m_MaxSettings": {"BannerPosition": 12}}}]})";
  engine::Resources::SetRoots({empty.Path()});
  // Load itself reports failure as null; the fallback to defaults belongs to the integration. The
  // error has to name both the file and the field, so that the entry can be found.
  EXPECT_EQ(WaveloSDKSettings::Load(), nullptr);
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "WaveloSDKSettings.json"));
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "BannerPosition"));
}

}  // namespace
