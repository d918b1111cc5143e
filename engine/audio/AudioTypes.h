#pragma once

namespace engine {
// Registers the sound classes with the serializer (SynthSound, and the engine's own classes it
// builds on). Idempotent.
void RegisterAudioTypes();
}  // namespace engine
