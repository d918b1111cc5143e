/*
 * Registers the settings asset and the ad overlay component under their type names, each with its
 * engine base; RegisterIfAbsent makes repeated calls harmless.
 */
#include "sdk/SdkTypes.h"

#include <string>

#include "engine/core/ScriptableObject.h"
#include "engine/data/TypeRegistry.h"
#include "sdk/SimulationSettings.h"
#include "sdk/ads/AdPresentation.h"

namespace sdk {

void RegisterSdkTypes() {
  engine::TypeRegistry::RegisterIfAbsent<SdkSimulationSettings, engine::ScriptableObject>(
      std::string(SdkSimulationSettings::TypeName));
  engine::TypeRegistry::RegisterIfAbsent<AdOverlayView, engine::MonoBehaviour>("AdOverlayView");
}

}  // namespace sdk
