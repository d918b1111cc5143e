#pragma once
// The publisher SDK layer's one settings asset, "WaveloSDKSettings" in the resources: a record per
// outside service. Its values (keys, ad units, remote keys, flags) are data, not code; the shipped
// asset holds test ad units and placeholder keys.
//
// Stored as:
//   {"m_AppsFlyerSettings": {"DevKey": "...", "AppID": "...", "GetConversionData": false, "IsDebug": false},
//    "m_MaxSettings": {"SdkKey": "...", "INTAdUnitID": "...", "RVAdUnitID": "...", "BannerAdUnitID": "...",
//                      "BannerPosition": 7, "EnableBannersRemoteConfig": {"key": "enable_banner"}, ...},
//    "m_RemoteConfigSettings": {"CacheDuration": 300}}
#include <cstdint>
#include <string>
#include <string_view>

#include "analytics/remote/BaseRemoteConfig.h"
#include "engine/core/ScriptableObject.h"
#include "engine/data/FieldsFwd.h"
#include "sdk/ads/AdMediation.h"

namespace WaveloSDK {

// Where a banner sits: the ad-mediation SDK's own positions, stored as their integers (0..8).
using BannerPosition = sdk::BannerPosition;

// Install attribution. The developer key is never written to the log.
struct AppsFlyerSettings {
  std::string DevKey;
  std::string AppID;
  bool GetConversionData = false;  // pass the integration as receiver of conversion data
  bool IsDebug = false;
  static void DescribeFields(engine::Fields<AppsFlyerSettings>& f);
};

// Ad mediation. The SDK key is never written to the log.
struct MaxSettings {
  std::string SdkKey;
  std::string INTAdUnitID;
  std::string RVAdUnitID;
  std::string BannerAdUnitID;
  sdk::BannerPosition BannerPosition = sdk::BannerPosition::BottomCenter;
  BooleanRemoteConfig EnableBannersRemoteConfig;
  IntegerRemoteConfig InterstitialCooldownRemoteConfig;         // seconds, after a rewarded request
  IntegerRemoteConfig InitialInterstitialCooldownRemoteConfig;  // seconds, from the start
  static void DescribeFields(engine::Fields<MaxSettings>& f);
};

struct RemoteConfigSettings {
  uint32_t CacheDuration = 300;  // seconds, passed to every fetch of remote values
  static void DescribeFields(engine::Fields<RemoteConfigSettings>& f);
};

class WaveloSDKSettings final : public engine::ScriptableObject {
 public:
  static constexpr std::string_view TypeName = "WaveloSDKSettings";
  static constexpr std::string_view MenuName = "WaveloSDKSettings";

  AppsFlyerSettings m_AppsFlyerSettings;
  MaxSettings m_MaxSettings;
  RemoteConfigSettings m_RemoteConfigSettings;

  // The asset of that name from the resources, or null when there is none. A file that does not load
  // is logged as an error naming it, and also gives null.
  [[nodiscard]] static WaveloSDKSettings* Load();

  static void DescribeFields(engine::Fields<WaveloSDKSettings>& f);
};

}  // namespace WaveloSDK
