#include "analytics/AnalyticsTypes.h"

#include <string>

#include "analytics/integrations/BaseIntegrasion.h"
#include "analytics/settings/WaveloSDKSettings.h"
#include "engine/core/ScriptableObject.h"
#include "engine/data/TypeRegistry.h"

namespace WaveloSDK {

void RegisterAnalyticsTypes() {
  static const bool done = [] {
    engine::TypeRegistry::Register<WaveloSDKSettings, engine::ScriptableObject>(
        std::string(WaveloSDKSettings::TypeName));
    engine::TypeRegistry::Register<BaseIntegrasion, engine::MonoBehaviour>("BaseIntegrasion");
    return true;
  }();
  (void)done;
}

}  // namespace WaveloSDK
