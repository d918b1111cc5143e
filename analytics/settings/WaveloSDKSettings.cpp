/*
 * Ties the keys of the stored settings asset to the members of the settings structs and loads that
 * asset by its type name. The root record names three nested records, and each of those lists its
 * own keys.
 */
#include "analytics/settings/WaveloSDKSettings.h"

#include <exception>

#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"

namespace WaveloSDK {

void AppsFlyerSettings::DescribeFields(engine::Fields<AppsFlyerSettings>& f) {
  f.Add("DevKey", &AppsFlyerSettings::DevKey);
  f.Add("AppID", &AppsFlyerSettings::AppID);
  f.Add("GetConversionData", &AppsFlyerSettings::GetConversionData);
  f.Add("IsDebug", &AppsFlyerSettings::IsDebug);
}

void MaxSettings::DescribeFields(engine::Fields<MaxSettings>& f) {
  f.Add("SdkKey", &MaxSettings::SdkKey);
  f.Add("INTAdUnitID", &MaxSettings::INTAdUnitID);
  f.Add("RVAdUnitID", &MaxSettings::RVAdUnitID);
  f.Add("BannerAdUnitID", &MaxSettings::BannerAdUnitID);
  f.Add("BannerPosition", &MaxSettings::BannerPosition);
  f.Add("EnableBannersRemoteConfig", &MaxSettings::EnableBannersRemoteConfig);
  f.Add("InterstitialCooldownRemoteConfig", &MaxSettings::InterstitialCooldownRemoteConfig);
  f.Add("InitialInterstitialCooldownRemoteConfig", &MaxSettings::InitialInterstitialCooldownRemoteConfig);
}

void RemoteConfigSettings::DescribeFields(engine::Fields<RemoteConfigSettings>& f) {
  f.Add("CacheDuration", &RemoteConfigSettings::CacheDuration);
}

// The key strings are the asset's stored names, m_ prefix included, so renaming a member is
// harmless but changing a string loses touch with existing data.
void WaveloSDKSettings::DescribeFields(engine::Fields<WaveloSDKSettings>& f) {
  f.Add("m_AppsFlyerSettings", &WaveloSDKSettings::m_AppsFlyerSettings);
  f.Add("m_MaxSettings", &WaveloSDKSettings::m_MaxSettings);
  f.Add("m_RemoteConfigSettings", &WaveloSDKSettings::m_RemoteConfigSettings);
}

WaveloSDKSettings* WaveloSDKSettings::Load() {
  try {
    // TypeName doubles as the resource name to look up, so changing it changes which asset is
    // sought.
    return engine::Resources::Load<WaveloSDKSettings>(TypeName);
  } catch (const std::exception& e) {
    // Callers need one null check for both a missing and a broken asset; only the broken one
    // leaves this error.
    engine::Log::ErrorF("WaveloSDKSettings: the settings asset does not load: {}", e.what());
    return nullptr;
  }
}

}  // namespace WaveloSDK
