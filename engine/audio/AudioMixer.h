#pragma once
// Mixes short sounds into one mono stream of floats at one sample rate. A sound is rendered once
// (Prepare, or its first Play) and its samples kept for as long as the sound asset lives; Play
// starts a voice of it; Mix fills a buffer with the sum of the running voices, softly limited to
// -1..1, and moves them on. At most kMaxVoices run at once: a new one replaces the oldest.
//
// No thread of its own: a front-end calls Mix from its frame for as many samples as its device
// needs (desktop: SDL's queue; browser: Web Audio buffers), and a test calls it into a buffer.
// Main thread only.
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class SynthSound;

class AudioMixer {
 public:
  static constexpr size_t kMaxVoices = 12;

  // A rate below 8000 counts as 8000.
  explicit AudioMixer(int sampleRate);

  [[nodiscard]] int SampleRate() const { return _sampleRate; }
  // Renders `sound` unless it is rendered already; false (after one warning naming it) when it
  // makes no sound.
  bool Prepare(const SynthSound& sound);
  // Starts a voice of `sound` at `volume` (0..1 of its own level).
  void Play(const SynthSound& sound, float volume = 1);
  // Ends every voice at once.
  void StopAll() { _voices.clear(); }
  // The sum of the voices into `out` (overwritten), then the voices move on by out.size() samples.
  void Mix(std::span<float> out);

  [[nodiscard]] size_t ActiveVoices() const { return _voices.size(); }
  // How many samples `sound` renders to; 0 when it is not prepared or makes no sound.
  [[nodiscard]] size_t LengthOf(const SynthSound& sound) const;

 private:
  struct Clip {
    Ref<SynthSound> sound;  // empty once the asset is destroyed: the clip is dropped
    const SynthSound* key;
    std::vector<float> samples;
  };
  struct Voice {
    const std::vector<float>* samples;  // a clip's: clips stay put (held by pointer) while voices run
    size_t position;
    float volume;
  };
  [[nodiscard]] const Clip* Find(const SynthSound& sound) const;

  int _sampleRate;
  std::vector<std::unique_ptr<Clip>> _clips;
  std::vector<Voice> _voices;
};

}  // namespace engine
