#pragma once

namespace engine {
// Registers the engine's own classes with the serializer. Idempotent.
void RegisterEngineTypes();
}  // namespace engine
