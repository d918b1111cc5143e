/*
 * Caches the rendered samples of each sound as a clip and plays them through voices that point
 * into those clips. Play goes through Prepare, so a clip exists before a voice refers to it, and
 * Mix adds up the voices, drops the finished ones and limits the sum.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SynthSound.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Linear up to 0.8, then bending smoothly towards 1: loud moments are squeezed, never clipped.
float Limit(float v) {
  constexpr float kKnee = 0.8f;
  const float a = std::abs(v);
  if (a <= kKnee) return v;
  // For v = 1.2, over is 0.4 / 0.2 = 2 and bent is 0.8 + 0.2 * 2/3, about 0.93.
  const float over = (a - kKnee) / (1 - kKnee);
  const float bent = kKnee + (1 - kKnee) * (over / (1 + over));
  return v < 0 ? -bent : bent;
}

}  // namespace

AudioMixer::AudioMixer(int sampleRate) : _sampleRate(std::max(sampleRate, 8000)) {
  _voices.reserve(kMaxVoices);
}

const AudioMixer::Clip* AudioMixer::Find(const SynthSound& sound) const {
  // The address alone is not enough: a new sound may be allocated where a destroyed one stood, and
  // the old clip's emptied reference tells them apart.
  for (const auto& c : _clips)
    if (c->key == &sound && c->sound.Get() == &sound) return c.get();
  return nullptr;
}

bool AudioMixer::Prepare(const SynthSound& sound) {
  // A silent sound keeps its empty clip, so it is neither rendered nor warned about again.
  if (const Clip* c = Find(sound)) return !c->samples.empty();
  // A destroyed asset's clip can go, unless a voice still plays it.
  std::erase_if(_clips, [this](const std::unique_ptr<Clip>& c) {
    return !c->sound && std::none_of(_voices.begin(), _voices.end(),
                                     [&](const Voice& v) { return v.samples == &c->samples; });
  });
  Clip& clip = *_clips.emplace_back(std::make_unique<Clip>());
  clip.sound = Ref<SynthSound>(const_cast<SynthSound*>(&sound));
  clip.key = &sound;
  if (!sound.Render(_sampleRate, clip.samples))
    Log::WarningF("AudioMixer: the sound '{}' makes no sound (no notes or no volume); it stays silent",
                  sound.Name());
  return !clip.samples.empty();
}

void AudioMixer::Play(const SynthSound& sound, float volume) {
  if (!Prepare(sound)) return;
  const float level = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (level <= 0) return;
  // Voices stay in the order they started, so the first is the oldest.
  if (_voices.size() == kMaxVoices) _voices.erase(_voices.begin());
  _voices.push_back({&Find(sound)->samples, 0, level});
}

void AudioMixer::Mix(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  for (Voice& v : _voices) {
    // With 200 samples left and a buffer of 512, the voice adds 200 and the rest of the buffer is
    // left to the others.
    const size_t n = std::min(out.size(), v.samples->size() - v.position);
    const float* from = v.samples->data() + v.position;
    for (size_t i = 0; i < n; ++i) out[i] += from[i] * v.volume;
    v.position += n;
  }
  std::erase_if(_voices, [](const Voice& v) { return v.position >= v.samples->size(); });
  for (float& s : out) s = Limit(s);
}

size_t AudioMixer::LengthOf(const SynthSound& sound) const {
  const Clip* c = Find(sound);
  return c ? c->samples.size() : 0;
}

}  // namespace engine
