#pragma once
// Starts the install-attribution SDK at launch, from the settings' AppsFlyerSettings: when first
// started it initialises the SDK with the developer key and the app id (and itself as the receiver
// of conversion data when GetConversionData is set), starts it and sets its debug mode. It handles
// no conversion data itself. Main thread only; the SDK is the one sdk::Services holds.
#include <string>

#include "analytics/integrations/BaseIntegrasion.h"
#include "analytics/settings/WaveloSDKSettings.h"
#include "engine/data/FieldsFwd.h"
#include "sdk/attribution/Attribution.h"

namespace WaveloSDK {

class AppsFlyerIntegration : public BaseIntegrasion, public sdk::IConversionDataReceiver {
 public:
  // The install-attribution part of the settings asset.
  AppsFlyerSettings& Settings();

  void Start() override;

  void OnConversionDataSuccess(const std::string& conversionDataJson) override;
  void OnConversionDataFail(const std::string& error) override;

  static void DescribeFields(engine::Fields<AppsFlyerIntegration>& f);
};

}  // namespace WaveloSDK
