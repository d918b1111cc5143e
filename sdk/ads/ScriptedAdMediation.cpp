/*
 * Plays the ad network in tests, driven by hand. Calls made by the code under test are appended to
 * `calls` as text and start nothing: a load does not make an ad ready, and a show neither reports
 * nor clears readiness. Readiness comes from the setters, and reports go out when a Fire helper
 * invokes the matching list, with an AdInfo from InfoFor where the report carries one. The two
 * sides are independent, so the test itself must fire reports in a believable order.
 */
#include "sdk/ads/ScriptedAdMediation.h"

#include <fmt/format.h>

namespace sdk {
namespace {
// Unit "u" with placement "p" gives "ShowInterstitial(u, p)"; without a placement it is
// "ShowInterstitial(u)", with no trailing comma.
std::string WithPlacement(const char* call, const std::string& adUnit, const std::string& placement) {
  return placement.empty() ? fmt::format("{}({})", call, adUnit)
                           : fmt::format("{}({}, {})", call, adUnit, placement);
}
}  // namespace

AdInfo ScriptedAdMediation::InfoFor(AdFormat format, const std::string& adUnit) {
  AdInfo info;
  info.adUnitIdentifier = adUnit;
  info.format = format;
  info.networkName = "Scripted";
  info.creativeIdentifier = "scripted";
  return info;
}

FullscreenReports& ScriptedAdMediation::ReportsOf(AdFormat format) {
  // Every format but Rewarded lands on the interstitial lists, which is why FireLoaded and
  // FireLoadFailed pick out Banner before asking here.
  return format == AdFormat::Rewarded ? static_cast<FullscreenReports&>(rewarded) : interstitial;
}

void ScriptedAdMediation::FireSdkInitialized(bool success) {
  // Set before the report goes out, so a listener that asks IsInitialized already sees the
  // outcome; a failure clears an earlier success.
  _initialized = success;
  onSdkInitialized.Invoke(SdkConfiguration{success, "ZZ"});
}

void ScriptedAdMediation::FireLoaded(AdFormat format, const std::string& adUnit) {
  if (format == AdFormat::Banner)
    banner.onLoaded.Invoke(adUnit, InfoFor(format, adUnit));
  else
    ReportsOf(format).onLoaded.Invoke(adUnit, InfoFor(format, adUnit));
}

void ScriptedAdMediation::FireLoadFailed(AdFormat format, const std::string& adUnit, AdErrorCode code) {
  ErrorInfo error{code, std::string(AdErrorCodeName(code))};
  if (format == AdFormat::Banner)
    banner.onLoadFailed.Invoke(adUnit, error);
  else
    ReportsOf(format).onLoadFailed.Invoke(adUnit, error);
}

void ScriptedAdMediation::FireDisplayed(AdFormat format, const std::string& adUnit) {
  ReportsOf(format).onDisplayed.Invoke(adUnit, InfoFor(format, adUnit));
}
void ScriptedAdMediation::FireClicked(AdFormat format, const std::string& adUnit) {
  ReportsOf(format).onClicked.Invoke(adUnit, InfoFor(format, adUnit));
}
void ScriptedAdMediation::FireRevenuePaid(AdFormat format, const std::string& adUnit) {
  ReportsOf(format).onRevenuePaid.Invoke(adUnit, InfoFor(format, adUnit));
}
void ScriptedAdMediation::FireHidden(AdFormat format, const std::string& adUnit) {
  ReportsOf(format).onHidden.Invoke(adUnit, InfoFor(format, adUnit));
}
void ScriptedAdMediation::FireDisplayFailed(AdFormat format, const std::string& adUnit, AdErrorCode code) {
  ReportsOf(format).onDisplayFailed.Invoke(adUnit, ErrorInfo{code, std::string(AdErrorCodeName(code))},
                                           InfoFor(format, adUnit));
}
void ScriptedAdMediation::FireReward(const std::string& adUnit, Reward reward) {
  rewarded.onReceivedReward.Invoke(adUnit, reward, InfoFor(AdFormat::Rewarded, adUnit));
}

void ScriptedAdMediation::SetSdkKey(const std::string& sdkKey) {
  _sdkKey = sdkKey;
  calls.emplace_back("SetSdkKey");  // the key itself stays out of anything a test might print
}

bool ScriptedAdMediation::Ready(AdFormat format, const std::string& adUnit) const {
  // Looked up with find, so asking about a unit that was never set answers false without adding an
  // entry.
  auto it = _ready.find({format, adUnit});
  return it != _ready.end() && it->second;
}

bool ScriptedAdMediation::IsInterstitialReady(const std::string& adUnit) const {
  // Recorded even though the query is const, so repeated polling shows up in `calls` and counts
  // when a test compares the whole list.
  calls.push_back("IsInterstitialReady(" + adUnit + ")");
  return Ready(AdFormat::Interstitial, adUnit);
}

bool ScriptedAdMediation::IsRewardedAdReady(const std::string& adUnit) const {
  calls.push_back("IsRewardedAdReady(" + adUnit + ")");
  return Ready(AdFormat::Rewarded, adUnit);
}

void ScriptedAdMediation::ShowInterstitial(const std::string& adUnit, const std::string& placement,
                                           const std::string& customData) {
  // Custom data is accepted but left out of the record, so a test cannot check it through `calls`.
  calls.push_back(WithPlacement("ShowInterstitial", adUnit, placement));
  (void)customData;
}

void ScriptedAdMediation::ShowRewardedAd(const std::string& adUnit, const std::string& placement,
                                         const std::string& customData) {
  calls.push_back(WithPlacement("ShowRewardedAd", adUnit, placement));
  (void)customData;
}

void ScriptedAdMediation::CreateBanner(const std::string& adUnit, BannerPosition position) {
  calls.push_back(fmt::format("CreateBanner({}, {})", adUnit, BannerPositionName(position)));
}

}  // namespace sdk
