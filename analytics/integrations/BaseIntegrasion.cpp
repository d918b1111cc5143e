/*
 * Settings tries the kept reference, then a fresh load, then a defaults record built on first
 * need.
 */
#include "analytics/integrations/BaseIntegrasion.h"

#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"

namespace WaveloSDK {

// A pure virtual destructor still needs a body, because derived destructors call it.
BaseIntegrasion::~BaseIntegrasion() = default;

WaveloSDKSettings* BaseIntegrasion::Settings() {
  if (!_settings) _settings = WaveloSDKSettings::Load();
  if (WaveloSDKSettings* settings = _settings.Get()) {
    // Clearing the flag lets a later loss of the asset be reported again.
    _missingReported = false;
    return settings;
  }
  if (!_missingReported) {
    _missingReported = true;
    const engine::TypeInfo* type = engine::TypeRegistry::Of(*this);
    engine::Log::ErrorF("{}: no settings asset named \"{}\" in the resources; using default settings",
                        type ? type->name : std::string("BaseIntegrasion"), WaveloSDKSettings::TypeName);
  }
  if (!_defaults) _defaults = std::make_unique<WaveloSDKSettings>();
  return _defaults.get();
}

}  // namespace WaveloSDK
