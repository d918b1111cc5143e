#pragma once
// A test display of the remote values: each time the immediate-mode interface is drawn it shows
// "enable_banner : True" (or False), the banner switch of the settings as the remote configuration
// answers it now, in a label at (50, 50), 2000 by 100 pixels, in the skin's label style at size 48.
// Main thread only.
#include "analytics/integrations/BaseIntegrasion.h"
#include "engine/data/FieldsFwd.h"

namespace WaveloSDK {

class RemoteConfigTest : public BaseIntegrasion {
 public:
  void OnGUI() override;

  static void DescribeFields(engine::Fields<RemoteConfigTest>& f);
};

}  // namespace WaveloSDK
