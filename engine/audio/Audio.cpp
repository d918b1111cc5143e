#include "engine/audio/Audio.h"

#include "engine/EngineContext.h"
#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {

// With no engine running there is nothing to play into: reads see no mixer and no mute.
const AudioState kNone;

const AudioState& Current() {
  const EngineContext* context = CurrentContext();
  return context ? context->audio : kNone;
}

}  // namespace

void Audio::SetMixer(AudioMixer* mixer) {
  EngineContext* context = CurrentContext();
  if (context)
    context->audio.mixer = mixer;
  else if (mixer)  // detaching with no engine running has nothing to detach from
    DroppedWithoutEngine("Audio::SetMixer");
}

AudioMixer* Audio::Mixer() {
  return Current().mixer;
}

void Audio::Prepare(const SynthSound& sound) {
  if (AudioMixer* m = Current().mixer) m->Prepare(sound);
}

void Audio::Play(const SynthSound& sound, float volume) {
  if (const AudioState& state = Current(); state.mixer && !state.muted) state.mixer->Play(sound, volume);
}

void Audio::SetMuted(bool muted) {
  EngineContext* context = CurrentContext();
  if (!context) return DroppedWithoutEngine("Audio::SetMuted");
  context->audio.muted = muted;
  if (muted)
    if (AudioMixer* m = context->audio.mixer) m->StopAll();
}

bool Audio::Muted() {
  return Current().muted;
}

}  // namespace engine
