#pragma once

namespace Vantro::Keldra::Common {
// Registers the framework's stored classes with the serializer, before any of their data is
// loaded. Idempotent.
void RegisterFrameworkTypes();
}  // namespace Vantro::Keldra::Common
