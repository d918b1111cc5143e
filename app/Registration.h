#pragma once
// Everything the executable registers into a new engine before it starts: serializer types and
// start-up hooks. Both act on the running engine.

namespace digest::app {

// Registers every class the data files may name. Idempotent.
void RegisterAllTypes();
// The framework's bootstrap before the first scene; further hooks after it.
void InstallStartupHooks();

}  // namespace digest::app
