#include "engine/audio/AudioTypes.h"

#include "engine/audio/SynthSound.h"
#include "engine/core/ScriptableObject.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes() {
  static const bool done = [] {
    RegisterEngineTypes();
    TypeRegistry::Register<SynthSound, ScriptableObject>("SynthSound");
    return true;
  }();
  (void)done;
}

}  // namespace engine
