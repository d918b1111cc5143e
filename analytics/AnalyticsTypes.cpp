#include "analytics/AnalyticsTypes.h"

#include <string>

#include "analytics/integrations/BaseIntegrasion.h"
#include "analytics/integrations/FirebaseAnalyticsIntegration.h"
#include "analytics/mock/VantroAnalytics.h"
#include "analytics/settings/WaveloSDKSettings.h"
#include "engine/core/ScriptableObject.h"
#include "engine/data/TypeRegistry.h"

namespace WaveloSDK {

void RegisterAnalyticsTypes() {
  engine::TypeRegistry::RegisterIfAbsent<WaveloSDKSettings, engine::ScriptableObject>(
      std::string(WaveloSDKSettings::TypeName));
  engine::TypeRegistry::RegisterIfAbsent<BaseIntegrasion, engine::MonoBehaviour>("BaseIntegrasion");
  engine::TypeRegistry::RegisterIfAbsent<FirebaseAnalyticsIntegration, BaseIntegrasion>(
      std::string(FirebaseAnalyticsIntegration::TypeName));
  engine::TypeRegistry::RegisterIfAbsent<Vantro::Keldra::Common::Analytics::VantroAnalytics,
                                         engine::MonoBehaviour>(
      std::string(Vantro::Keldra::Common::Analytics::VantroAnalytics::TypeName));
}

}  // namespace WaveloSDK
