#include "engine/audio/Audio.h"

#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {

struct AudioState {
  AudioMixer* mixer = nullptr;
  bool muted = false;
};

AudioState& State() {
  static AudioState state;
  return state;
}

}  // namespace

void Audio::SetMixer(AudioMixer* mixer) {
  State().mixer = mixer;
}

AudioMixer* Audio::Mixer() {
  return State().mixer;
}

void Audio::Prepare(const SynthSound& sound) {
  if (AudioMixer* m = State().mixer) m->Prepare(sound);
}

void Audio::Play(const SynthSound& sound, float volume) {
  if (AudioMixer* m = State().mixer; m && !State().muted) m->Play(sound, volume);
}

void Audio::SetMuted(bool muted) {
  State().muted = muted;
  if (muted)
    if (AudioMixer* m = State().mixer) m->StopAll();
}

bool Audio::Muted() {
  return State().muted;
}

}  // namespace engine
