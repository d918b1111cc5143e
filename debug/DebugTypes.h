#pragma once
// Registers the debug menu and its trigger with the serializer (idempotent), and the start hook
// that gives development runs the trigger.
namespace Vantro::Keldra::Common {
void RegisterDebugTypes();
// Adds DebugMenuSecretTrigger's start hook to the engine's after-first-scene hooks.
void InstallDebugMenuHook();
}  // namespace Vantro::Keldra::Common
