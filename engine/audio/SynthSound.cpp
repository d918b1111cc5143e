/*
 * Computes a sound's samples from its fields. Render first brings each number into range, then
 * goes through the notes sample by sample: it advances a phase, looks up the wave, mixes in the
 * octave and applies the envelope and level. The noise state runs on from note to note, while
 * phase and envelope start afresh.
 */
#include "engine/audio/SynthSound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/data/Serde.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kFadeOutSeconds = 0.003;  // the last samples of every note ramp to 0: no click

// NaN and infinity take the fallback; clamp alone would let NaN through into every sample.
double Within(float v, double lo, double hi, double fallback) {
  return std::isfinite(v) ? std::clamp(static_cast<double>(v), lo, hi) : fallback;
}

// One period of the wave at `phase` (0..1).
double Wave(Waveform wave, double phase, uint32_t& noise) {
  switch (wave) {
    case Waveform::Sine:
      return std::sin(kTwoPi * phase);
    case Waveform::Triangle:
      // Starts at 1 for phase 0, falls to -1 at 0.5 and climbs back.
      return 4 * std::abs(phase - 0.5) - 1;
    case Waveform::Square:
      return phase < 0.5 ? 0.6 : -0.6;  // softer than full scale: it is loud
    case Waveform::Noise:
      // A xorshift step: a state of 0 would stay 0 for good, so the seed must not be 0. The
      // scaling below maps the 32-bit range to -1..1.
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      return static_cast<double>(noise) / 2147483648.0 - 1;
  }
  return 0;
}

}  // namespace

ENGINE_UI_DEFINE_ENUM_SERDE(Waveform, 4)

bool SynthSound::Render(int sampleRate, std::vector<float>& out) const {
  out.clear();
  const double level = Within(volume, 0, 1, 0);
  if (notes.empty() || sampleRate < 8000 || level <= 0) return false;
  const size_t count = std::min(notes.size(), kMaxNotes);
  const double length = Within(noteSeconds, 0.005, kMaxNoteSeconds, 0.1);
  const double rise = Within(attack, 0.0005, kMaxNoteSeconds, 0.005);
  const double fall = Within(decay, 0.001, 10, 0.1);
  const double bend = Within(slide, 0.05, 20, 1);
  const double bright = Within(harmonic, 0, 1, 0);
  // Whole samples only: 0.1 s at 44100 Hz gives 4410.
  const auto perNote = static_cast<size_t>(length * sampleRate);
  const double rate = sampleRate;
  out.reserve(perNote * count);
  uint32_t noise = 0x2545F491u;  // the same hiss every time
  for (size_t n = 0; n < count; ++n) {
    const double base = Within(notes[n], 20, 12000, 440);
    double phase = 0;
    for (size_t i = 0; i < perNote; ++i) {
      const double t = static_cast<double>(i) / rate;
      // The phase is summed step by step so that the wave stays continuous while the pitch slides.
      // With base 440 and bend 2 the frequency is about 622 Hz halfway and nears 880 at the end.
      phase += base * std::pow(bend, t / length) / rate;
      phase -= std::floor(phase);
      double sample = Wave(wave, phase, noise);
      // Dividing by 1 + bright keeps the sum within -1..1: at 0.5 the peak is at most 1.5 / 1.5.
      if (bright > 0) sample = (sample + bright * std::sin(kTwoPi * 2 * phase)) / (1 + bright);
      // The product of a linear rise from 0, an exponential fall and the closing ramp, which is at
      // half 1.5 ms before the note's end.
      const double envelope =
          std::min(1.0, t / rise) * std::exp(-t / fall) * std::min(1.0, (length - t) / kFadeOutSeconds);
      out.push_back(static_cast<float>(level * envelope * sample));
    }
  }
  return !out.empty();
}

void SynthSound::DescribeFields(Fields<SynthSound>& f) {
  f.Add("wave", &SynthSound::wave)
      .Add("notes", &SynthSound::notes)
      .Add("noteSeconds", &SynthSound::noteSeconds)
      .Add("slide", &SynthSound::slide)
      .Add("attack", &SynthSound::attack)
      .Add("decay", &SynthSound::decay)
      .Add("volume", &SynthSound::volume)
      .Add("harmonic", &SynthSound::harmonic);
}

}  // namespace engine
