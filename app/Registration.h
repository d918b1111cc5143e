#pragma once
// Everything the executable registers before the engine starts: serializer types and start-up hooks.

namespace digest::app {

// Registers every class the data files may name. Idempotent.
void RegisterAllTypes();
// The framework's bootstrap before the first scene; further hooks after it.
void InstallStartupHooks();

}  // namespace digest::app
