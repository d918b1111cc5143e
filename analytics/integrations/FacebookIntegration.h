#pragma once
// Starts the social SDK at launch: when first started, an SDK that is initialised already is only
// told the app was activated; otherwise it is initialised, and once that completes the app is
// activated, or "Failed to Initialize the Facebook SDK" is logged (information) and nothing is
// retried. The SDK's callbacks reach this component only while it lives. Main thread only.
#include "analytics/integrations/BaseIntegrasion.h"
#include "engine/data/FieldsFwd.h"

namespace WaveloSDK {

class FacebookIntegration : public BaseIntegrasion {
 public:
  void Start() override;

  static void DescribeFields(engine::Fields<FacebookIntegration>& f);

 private:
  void InitCallback();
  void OnHideUnity(bool isGameShown);
};

}  // namespace WaveloSDK
