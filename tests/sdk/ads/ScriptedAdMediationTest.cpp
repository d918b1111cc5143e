/*
 * Checks the scripted ad mediation by calling it directly and reading back what it kept. Calls add
 * text entries to one ordered list, readiness queries answer what the test set beforehand, and a
 * load report reaches a listener when the test fires it. The listener is a plain struct that must
 * outlive its binding.
 */
#include "sdk/ads/ScriptedAdMediation.h"

#include <gtest/gtest.h>

#include "engine/signal/Delegate.h"

namespace {

// A handler as the ad managers write them: a comparable delegate, removed by building it again.
struct Manager {
  std::vector<std::string> heard;
  void OnLoaded(const std::string& unit, const sdk::AdInfo&) { heard.push_back("loaded " + unit); }
};

TEST(ScriptedAdMediationTest, RecordsCallsAnswersReadinessAndFiresReportsByHand) {
  sdk::ScriptedAdMediation ads;
  Manager manager;
  auto handler =
      engine::Delegate<void(const std::string&, const sdk::AdInfo&)>::Bind<&Manager::OnLoaded>(&manager);
  ads.interstitial.onLoaded.AddListener(handler);
  ads.SetSdkKey("secret");
  ads.InitializeSdk();
  // Scripting readiness leaves no entry in the call list, while asking for it does.
  ads.SetRewardedReady("rv", true);
  EXPECT_TRUE(ads.IsRewardedAdReady("rv"));
  EXPECT_FALSE(ads.IsInterstitialReady("int"));
  ads.ShowRewardedAd("rv", "offer");
  ads.CreateBanner("b", sdk::BannerPosition::TopCenter);
  // The key's value is absent from its entry; SdkKey() gives it back.
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"SetSdkKey", "InitializeSdk", "IsRewardedAdReady(rv)",
                                                 "IsInterstitialReady(int)", "ShowRewardedAd(rv, offer)",
                                                 "CreateBanner(b, TopCenter)"}));
  EXPECT_EQ(ads.SdkKey(), "secret");
  ads.FireLoaded(sdk::AdFormat::Interstitial, "int");
  ads.FireLoaded(sdk::AdFormat::Rewarded, "rv");  // another list: not heard
  ads.interstitial.onLoaded.RemoveListener(handler);
  ads.FireLoaded(sdk::AdFormat::Interstitial, "int");
  EXPECT_EQ(manager.heard, (std::vector<std::string>{"loaded int"}));
}

}  // namespace
