#pragma once
// Chooses the start-up preset for the running platform and applies it, once, in the first
// bootstrap pass. Choice: the platform's own entry (also inside the editor), else the editor preset
// inside the editor, else the fallback preset.
#include <map>
#include <string_view>

#include "engine/app/RuntimePlatform.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "framework/configuration/StartupConfigurationPreset.h"
#include "framework/modules/SingletonModule.h"

namespace Vantro::Keldra::Common::Configuration {

class StartupConfigurator final : public ModuleManagement::SingletonModule<StartupConfigurator> {
 public:
  static constexpr std::string_view TypeName = "StartupConfigurator";
  static constexpr std::string_view MenuName = "Vantro/StartupConfigurator";

  using PresetRef = engine::Ref<StartupConfigurationPreset>;

  StartupConfigurator() = default;

  static void DescribeFields(engine::Fields<StartupConfigurator>& f);

 protected:
  // Applies the chosen preset. When it is empty (no fallback configured, or a platform entry
  // without a preset) an error names this configurator and the platform's default frame rate stays.
  void Init() override;

 private:
  [[nodiscard]] PresetRef ChoosePreset() const;
  void ApplyPreset(const StartupConfigurationPreset& preset) const;

  // From stored data, not owned.
  PresetRef editorPreset;
  PresetRef fallbackPreset;
  std::map<engine::RuntimePlatform, PresetRef> platformPresets;  // keys stored by platform name
};

}  // namespace Vantro::Keldra::Common::Configuration
