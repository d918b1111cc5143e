#pragma once

namespace Vantro::Keldra::Common {

// Registers every stored class of the framework with the running engine's serializer, before any
// of their data is loaded: modules and the event bus configuration, start-up configuration and
// splash screen, menus, singletons' surrogates and init actions, the state machine and its states.
// The engine's classes are registered by the engine itself. Idempotent.
void RegisterFrameworkTypes();

}  // namespace Vantro::Keldra::Common
