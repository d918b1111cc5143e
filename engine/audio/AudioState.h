#pragma once
// Where one run's sounds go, held by the engine's context (engine/EngineContext.h); Audio reads and
// writes it. Engine-internal.
namespace engine {

class AudioMixer;

struct AudioState {
  AudioMixer* mixer = nullptr;  // the front-end's, while its device is open; not owned
  bool muted = false;
};

}  // namespace engine
