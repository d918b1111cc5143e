/*
 * Ties the preset's private frame rate to its stored key; renaming the key would lose values
 * already saved.
 */
#include "framework/configuration/StartupConfigurationPreset.h"

#include "engine/data/TypeRegistry.h"

namespace Vantro::Keldra::Common::Configuration {

void StartupConfigurationPreset::DescribeFields(engine::Fields<StartupConfigurationPreset>& f) {
  f.Add("TargetFrameRate", &StartupConfigurationPreset::_targetFrameRate);
}

}  // namespace Vantro::Keldra::Common::Configuration
