#pragma once
// Settings applied once at start-up, chosen per platform by the StartupConfigurator. Several
// platforms may share one preset.
#include <cstdint>
#include <string_view>

#include "engine/core/ScriptableObject.h"
#include "engine/data/FieldsFwd.h"

namespace Vantro::Keldra::Common::Configuration {

class StartupConfigurationPreset final : public engine::ScriptableObject {
 public:
  static constexpr std::string_view TypeName = "StartupConfigurationPreset";
  static constexpr std::string_view MenuName = "Vantro/StartupConfigurationPreset";

  StartupConfigurationPreset() = default;

  // Handed unchanged to the application's target frame rate; zero or less means the platform's
  // default.
  [[nodiscard]] int32_t TargetFrameRate() const { return _targetFrameRate; }

  static void DescribeFields(engine::Fields<StartupConfigurationPreset>& f);

 private:
  int32_t _targetFrameRate = 0;  // stored as "TargetFrameRate"; written only when the data is loaded
};

}  // namespace Vantro::Keldra::Common::Configuration
