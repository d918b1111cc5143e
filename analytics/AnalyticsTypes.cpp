/*
 * Enters the stored analytics classes in the engine's type registry, each with a name and a base
 * class. The entries fall into two kinds: settings-like assets based on ScriptableObject, and
 * components based on MonoBehaviour, most of them through BaseIntegrasion. BaseIntegrasion is
 * entered before the types that name it as their base.
 */
#include "analytics/AnalyticsTypes.h"

#include <string>

#include "analytics/integrations/AppsFlyerIntegration.h"
#include "analytics/integrations/BaseIntegrasion.h"
#include "analytics/integrations/FacebookIntegration.h"
#include "analytics/integrations/FirebaseAnalyticsIntegration.h"
#include "analytics/integrations/FirebaseIntegration.h"
#include "analytics/integrations/FirebaseRemoteConfigIntegration.h"
#include "analytics/integrations/RemoteConfigTest.h"
#include "analytics/mock/VantroAnalytics.h"
#include "analytics/remote/RemoteConfigParamaters.h"
#include "analytics/settings/WaveloSDKSettings.h"
#include "engine/core/ScriptableObject.h"
#include "engine/data/TypeRegistry.h"

namespace WaveloSDK {

void RegisterAnalyticsTypes() {
  // RegisterIfAbsent leaves an existing entry alone, which is what makes repeated calls harmless.
  engine::TypeRegistry::RegisterIfAbsent<WaveloSDKSettings, engine::ScriptableObject>(
      std::string(WaveloSDKSettings::TypeName));
  // This class is abstract through its pure virtual destructor, so no object has exactly this
  // type; the entry serves as the base of those below.
  engine::TypeRegistry::RegisterIfAbsent<BaseIntegrasion, engine::MonoBehaviour>("BaseIntegrasion");
  engine::TypeRegistry::RegisterIfAbsent<FirebaseAnalyticsIntegration, BaseIntegrasion>(
      std::string(FirebaseAnalyticsIntegration::TypeName));
  // Based on MonoBehaviour directly, so it is not found as a kind of BaseIntegrasion.
  engine::TypeRegistry::RegisterIfAbsent<Vantro::Keldra::Common::Analytics::VantroAnalytics,
                                         engine::MonoBehaviour>(
      std::string(Vantro::Keldra::Common::Analytics::VantroAnalytics::TypeName));
  // The publisher SDK layer's start-up integrations and the remote values' defaults.
  engine::TypeRegistry::RegisterIfAbsent<AppsFlyerIntegration, BaseIntegrasion>("AppsFlyerIntegration");
  engine::TypeRegistry::RegisterIfAbsent<FacebookIntegration, BaseIntegrasion>("FacebookIntegration");
  engine::TypeRegistry::RegisterIfAbsent<FirebaseIntegration, BaseIntegrasion>("FirebaseIntegration");
  engine::TypeRegistry::RegisterIfAbsent<FirebaseRemoteConfigIntegration, BaseIntegrasion>(
      "FirebaseRemoteConfigIntegration");
  engine::TypeRegistry::RegisterIfAbsent<RemoteConfigTest, BaseIntegrasion>("RemoteConfigTest");
  // An asset like WaveloSDKSettings, hence the ScriptableObject base among the component entries.
  engine::TypeRegistry::RegisterIfAbsent<RemoteConfigParamaters, engine::ScriptableObject>(
      std::string(RemoteConfigParamaters::TypeName));
}

}  // namespace WaveloSDK
