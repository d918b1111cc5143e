/*
 * Picks one preset for the running platform and hands its frame rate to the application. Init
 * drives it: ChoosePreset returns a reference that may be empty, and ApplyPreset runs only after
 * that has been checked.
 */
#include "framework/configuration/StartupConfigurator.h"

#include <fmt/format.h>

#include "engine/app/Application.h"
#include "engine/app/RuntimePlatformSerde.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"

namespace Vantro::Keldra::Common::Configuration {

void StartupConfigurator::DescribeFields(engine::Fields<StartupConfigurator>& f) {
  f.Add("editorPreset", &StartupConfigurator::editorPreset)
      .Add("fallbackPreset", &StartupConfigurator::fallbackPreset)
      .Add("platformPresets", &StartupConfigurator::platformPresets);
}

void StartupConfigurator::Init() {
  PresetRef preset = ChoosePreset();
  // One check covers both an unset fallback and a platform entry that refers to nothing, since
  // ChoosePreset returns either as it is.
  if (!preset) {
    engine::Log::Error(fmt::format(
        "{0}: the chosen preset is empty; keeping the platform's default target frame rate ({1}). Make sure "
        "'{2}' has a fallbackPreset and that every entry of its platformPresets refers to a preset.",
        TypeName, engine::Application::TargetFrameRate(), Name()));
    return;
  }
  ApplyPreset(*preset);
}

StartupConfigurator::PresetRef StartupConfigurator::ChoosePreset() const {
  const engine::RuntimePlatform platform = engine::Application::Platform();
  // A matching key decides the choice even when its reference is empty; the editor and fallback
  // presets are then not tried.
  if (auto entry = platformPresets.find(platform); entry != platformPresets.end()) {
    engine::Log::Info(
        fmt::format("{0}: using platform preset for {1}", TypeName, engine::PlatformName(platform)));
    return entry->second;
  }
  // An unset editorPreset does not end the search here: the editor then goes on to the fallback.
  if (engine::Application::IsEditor() && editorPreset) {
    engine::Log::Info("StartupConfigurator: using editorPreset");
    return editorPreset;
  }
  engine::Log::Warning("StartupConfigurator: using fallbackPreset");
  return fallbackPreset;
}

void StartupConfigurator::ApplyPreset(const StartupConfigurationPreset& preset) const {
  engine::Application::SetTargetFrameRate(preset.TargetFrameRate());
}

}  // namespace Vantro::Keldra::Common::Configuration
