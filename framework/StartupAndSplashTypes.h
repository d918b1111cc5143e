#pragma once

namespace Vantro::Keldra::Common {
// Registers the start-up configuration and splash screen classes with the serializer
// ("StartupConfigurationPreset", "StartupConfigurator", "SplashScreenConfigModule",
// "SplashScreenController"), after the framework's own bases. Idempotent.
void RegisterStartupAndSplashTypes();
}  // namespace Vantro::Keldra::Common
