#pragma once
// Where the game's sounds go: the mixer of the front-end that has an audio device open (the
// desktop window, the browser page), or nowhere. Headless runs, tests and a machine without an
// audio device have no mixer, and every call here is then silent and cheap. The mixer and mute are
// the current engine's (engine/EngineContext.h): mute holds before a device opens and across
// devices, and a new engine starts unmuted without a mixer. Main thread only.
namespace engine {

class AudioMixer;
class SynthSound;

class Audio {
 public:
  // The front-end's mixer while its device is open; null when it closes. Not owned. Attached with no
  // engine running, it is dropped with an error.
  static void SetMixer(AudioMixer* mixer);
  [[nodiscard]] static AudioMixer* Mixer();

  // Renders the sound now, so its first play costs nothing (at start).
  static void Prepare(const SynthSound& sound);
  // Plays the sound, unless muted or there is no mixer.
  static void Play(const SynthSound& sound, float volume = 1);

  // Muting ends what is playing.
  static void SetMuted(bool muted);
  [[nodiscard]] static bool Muted();
};

}  // namespace engine
