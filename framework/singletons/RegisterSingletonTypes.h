#pragma once

namespace Vantro::Keldra::Common {
// Registers the surrogates and the init actions with the serializer, before any of their data is
// loaded. Idempotent.
void RegisterSingletonTypes();
}  // namespace Vantro::Keldra::Common
