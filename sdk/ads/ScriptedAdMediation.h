#pragma once
// The ad-mediation SDK double for tests: records every call (in order, as text), answers readiness
// as set, and reports only when told. Fire a report by hand through the lists themselves
// (double.rewarded.onReceivedReward.Invoke(...)) or the helpers below, which fill the records.
// Reports fired by hand run at once, inside the test's call. Main thread only.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sdk/ads/AdMediation.h"

namespace sdk {

class ScriptedAdMediation final : public IAdMediation {
 public:
  // e.g. "SetSdkKey(k)", "InitializeSdk", "LoadInterstitial(unit)", "ShowRewardedAd(unit)",
  // "IsRewardedAdReady(unit)", "CreateBanner(unit, BottomCenter)", "ShowBanner(unit)".
  // Mutable: readiness queries are calls too.
  mutable std::vector<std::string> calls;

  void SetInterstitialReady(const std::string& adUnit, bool ready) {
    _ready[{AdFormat::Interstitial, adUnit}] = ready;
  }
  void SetRewardedReady(const std::string& adUnit, bool ready) {
    _ready[{AdFormat::Rewarded, adUnit}] = ready;
  }
  void SetInitialized(bool initialized) { _initialized = initialized; }
  [[nodiscard]] const std::string& SdkKey() const { return _sdkKey; }

  void FireSdkInitialized(bool success = true);
  void FireLoaded(AdFormat format, const std::string& adUnit);
  void FireLoadFailed(AdFormat format, const std::string& adUnit, AdErrorCode code = AdErrorCode::NoFill);
  void FireDisplayed(AdFormat format, const std::string& adUnit);
  void FireClicked(AdFormat format, const std::string& adUnit);
  void FireRevenuePaid(AdFormat format, const std::string& adUnit);
  void FireHidden(AdFormat format, const std::string& adUnit);
  void FireDisplayFailed(AdFormat format, const std::string& adUnit,
                         AdErrorCode code = AdErrorCode::DisplayFailed);
  void FireReward(const std::string& adUnit, Reward reward = {"coins", 1});
  [[nodiscard]] static AdInfo InfoFor(AdFormat format, const std::string& adUnit);

  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override { calls.emplace_back("InitializeSdk"); }
  [[nodiscard]] bool IsInitialized() const override { return _initialized; }
  void LoadInterstitial(const std::string& adUnit) override {
    calls.push_back("LoadInterstitial(" + adUnit + ")");
  }
  [[nodiscard]] bool IsInterstitialReady(const std::string& adUnit) const override;
  void ShowInterstitial(const std::string& adUnit, const std::string& placement = {},
                        const std::string& customData = {}) override;
  void LoadRewardedAd(const std::string& adUnit) override {
    calls.push_back("LoadRewardedAd(" + adUnit + ")");
  }
  [[nodiscard]] bool IsRewardedAdReady(const std::string& adUnit) const override;
  void ShowRewardedAd(const std::string& adUnit, const std::string& placement = {},
                      const std::string& customData = {}) override;
  void CreateBanner(const std::string& adUnit, BannerPosition position) override;
  void ShowBanner(const std::string& adUnit) override { calls.push_back("ShowBanner(" + adUnit + ")"); }
  void HideBanner(const std::string& adUnit) override { calls.push_back("HideBanner(" + adUnit + ")"); }

 private:
  FullscreenReports& ReportsOf(AdFormat format);
  [[nodiscard]] bool Ready(AdFormat format, const std::string& adUnit) const;

  std::map<std::pair<AdFormat, std::string>, bool> _ready;
  std::string _sdkKey;
  bool _initialized = false;
};

}  // namespace sdk
