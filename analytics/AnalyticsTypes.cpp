#include "analytics/AnalyticsTypes.h"

#include <string>

#include "analytics/integrations/BaseIntegrasion.h"
#include "analytics/settings/WaveloSDKSettings.h"
#include "engine/core/ScriptableObject.h"
#include "engine/data/TypeRegistry.h"

namespace WaveloSDK {

void RegisterAnalyticsTypes() {
  engine::TypeRegistry::RegisterIfAbsent<WaveloSDKSettings, engine::ScriptableObject>(
      std::string(WaveloSDKSettings::TypeName));
  engine::TypeRegistry::RegisterIfAbsent<BaseIntegrasion, engine::MonoBehaviour>("BaseIntegrasion");
}

}  // namespace WaveloSDK
