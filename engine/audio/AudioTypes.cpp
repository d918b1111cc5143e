/*
 * Registers SynthSound with the serializer after the engine's own types, since it names
 * ScriptableObject as its base.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/SynthSound.h"
#include "engine/core/ScriptableObject.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes() {
  RegisterEngineTypes();
  TypeRegistry::Register<SynthSound, ScriptableObject>("SynthSound");
}

}  // namespace engine
