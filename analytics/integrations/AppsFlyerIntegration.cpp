/*
 * Start reads the settings once and hands them to the attribution SDK, so later changes to the
 * record do not reach it from here.
 */
#include "analytics/integrations/AppsFlyerIntegration.h"

#include "engine/data/TypeRegistry.h"
#include "sdk/Services.h"

namespace WaveloSDK {

AppsFlyerSettings& AppsFlyerIntegration::Settings() {
  // The qualified name is needed because this method hides the base's Settings, which is never
  // null and falls back to defaults.
  return BaseIntegrasion::Settings()->m_AppsFlyerSettings;
}

void AppsFlyerIntegration::Start() {
  const AppsFlyerSettings& settings = Settings();
  sdk::IAttribution& attribution = sdk::Services::Attribution();
  attribution.InitSdk(
      settings.DevKey, settings.AppID,
      settings.GetConversionData ? sdk::ConversionReceiver::Of(this) : sdk::ConversionReceiver{});
  attribution.StartSdk();
  attribution.SetIsDebug(settings.IsDebug);
}

void AppsFlyerIntegration::OnConversionDataSuccess(const std::string&) {}

void AppsFlyerIntegration::OnConversionDataFail(const std::string&) {}

void AppsFlyerIntegration::DescribeFields(engine::Fields<AppsFlyerIntegration>&) {}

}  // namespace WaveloSDK
