// Sounds synthesised from numbers and mixed into a buffer, as a front-end's device would take
// them; and the facade the game plays through, silent without a mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SynthSound.h"
#include "engine/core/Lifetime.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

constexpr int kRate = 44100;

// Sign changes in samples [from, to): twice the frequency times the time, for a plain wave.
int Crossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to && i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

class AudioMixerTest : public testsupport::EngineTest {
 protected:
  // Made through the object model, so it can be destroyed as an asset would be.
  SynthSound* MakeSound(std::vector<float> notes, float seconds = 0.1f) {
    auto sound = std::make_unique<SynthSound>();
    sound->SetName("Test");
    sound->notes = std::move(notes);
    sound->noteSeconds = seconds;
    sound->decay = 10;  // nearly flat, so levels are easy to compare
    sound->volume = 0.5f;
    sounds.push_back(std::move(sound));
    return sounds.back().get();
  }

  std::vector<float> MixAll(AudioMixer& mixer, size_t samples) {
    std::vector<float> out(samples);
    mixer.Mix(out);
    return out;
  }

  std::vector<std::unique_ptr<SynthSound>> sounds;
};

TEST_F(AudioMixerTest, ANoteSoundsAtItsPitchForItsLengthAndStartsAndEndsAtRest) {
  SynthSound* beep = MakeSound({1000, 2000}, 0.1f);
  std::vector<float> s;
  ASSERT_TRUE(beep->Render(kRate, s));
  ASSERT_EQ(s.size(), 2u * 4410);
  EXPECT_NEAR(Crossings(s, 0, 4410), 200, 4) << "1000 Hz for 0.1 s";
  EXPECT_NEAR(Crossings(s, 4410, 8820), 400, 4) << "then 2000 Hz";
  EXPECT_LE(Peak(s), 0.5f + 1e-6f);
  EXPECT_GT(Peak(s, 1000, 3000), 0.45f);
  EXPECT_LT(std::abs(s.front()), 1e-3f);
  EXPECT_LT(std::abs(s.back()), 0.02f) << "faded out: no click";

  beep->slide = 2;  // a sweep up an octave over each note
  ASSERT_TRUE(beep->Render(kRate, s));
  EXPECT_GT(Crossings(s, 3300, 4410), Crossings(s, 0, 1100) * 1.6);
}

TEST_F(AudioMixerTest, EveryWaveIsBoundedAndTheNoiseIsTheSameEachTime) {
  SynthSound* sound = MakeSound({440});
  sound->volume = 1;
  for (Waveform w : {Waveform::Sine, Waveform::Triangle, Waveform::Square, Waveform::Noise}) {
    sound->wave = w;
    sound->harmonic = 1;
    std::vector<float> a, b;
    ASSERT_TRUE(sound->Render(kRate, a));
    ASSERT_TRUE(sound->Render(kRate, b));
    EXPECT_EQ(a, b) << static_cast<int>(w);
    EXPECT_LE(Peak(a), 1.0f) << static_cast<int>(w);
    EXPECT_GT(Peak(a), 0.3f) << static_cast<int>(w);
  }
}

TEST_F(AudioMixerTest, OddSettingsAreBroughtIntoRangeAndASoundWithoutNotesIsSilent) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  SynthSound* odd = MakeSound({nan, 1e9f, -5}, 1e6f);
  odd->attack = nan;
  odd->decay = -1;
  odd->slide = nan;
  std::vector<float> s;
  ASSERT_TRUE(odd->Render(kRate, s));
  EXPECT_EQ(s.size(), 3u * static_cast<size_t>(SynthSound::kMaxNoteSeconds * kRate))
      << "notes of at most 2 s";
  for (float v : s) ASSERT_TRUE(std::isfinite(v));

  AudioMixer mixer(kRate);
  SynthSound* empty = MakeSound({});
  EXPECT_FALSE(mixer.Prepare(*empty));
  EXPECT_FALSE(mixer.Prepare(*empty));
  EXPECT_EQ(log->Count("AudioMixer: the sound 'Test' makes no sound"), 1u) << "said once";
  mixer.Play(*empty);
  EXPECT_EQ(mixer.ActiveVoices(), 0u);
  SynthSound* quiet = MakeSound({440});
  quiet->volume = nan;
  mixer.Play(*quiet);
  EXPECT_EQ(mixer.ActiveVoices(), 0u);
}

TEST_F(AudioMixerTest, TheMixerSumsItsVoicesAcrossBuffersAndFallsSilentWhenTheyEnd) {
  SynthSound* low = MakeSound({300});
  SynthSound* high = MakeSound({1200});
  low->volume = high->volume = 0.3f;  // the sum stays below the limiter's knee
  std::vector<float> lowAlone, highAlone;
  ASSERT_TRUE(low->Render(kRate, lowAlone));
  ASSERT_TRUE(high->Render(kRate, highAlone));

  AudioMixer mixer(kRate);
  mixer.Play(*low);
  mixer.Play(*high, 0.5f);
  EXPECT_EQ(mixer.ActiveVoices(), 2u);
  // In two buffers of odd sizes, as a device asks: the same as one long buffer.
  std::vector<float> first = MixAll(mixer, 1000), second = MixAll(mixer, 5000);
  first.insert(first.end(), second.begin(), second.end());
  for (size_t i = 0; i < 4410; ++i) ASSERT_NEAR(first[i], lowAlone[i] + 0.5f * highAlone[i], 1e-6f) << i;
  EXPECT_EQ(Peak(first, 4410, 6000), 0.0f) << "silent once both ended";
  EXPECT_EQ(mixer.ActiveVoices(), 0u);
}

TEST_F(AudioMixerTest, LoudMomentsAreSqueezedBelowFullScaleAndVoicesAreCapped) {
  SynthSound* loud = MakeSound({440});
  loud->volume = 1;
  AudioMixer mixer(kRate);
  for (size_t i = 0; i < AudioMixer::kMaxVoices + 5; ++i) mixer.Play(*loud);
  EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kMaxVoices) << "the oldest gave way";
  const std::vector<float> out = MixAll(mixer, 4410);
  EXPECT_LT(Peak(out), 1.0f);
  EXPECT_GT(Peak(out), 0.95f);
  mixer.StopAll();
  EXPECT_EQ(Peak(MixAll(mixer, 100)), 0.0f);
}

TEST_F(AudioMixerTest, ASoundDestroyedWhilePlayingFinishesAndIsForgotten) {
  auto owned = std::make_unique<SynthSound>();
  owned->notes = {440};
  AudioMixer mixer(kRate);
  mixer.Play(*owned);
  MixAll(mixer, 100);
  owned.reset();  // the asset goes (resources cleared) while its voice runs
  const std::vector<float> rest = MixAll(mixer, 5000);
  EXPECT_GT(Peak(rest), 0.0f) << "the voice plays its own copy to the end";
  EXPECT_EQ(mixer.ActiveVoices(), 0u);
  SynthSound* next = MakeSound({880});
  EXPECT_TRUE(mixer.Prepare(*next));
  EXPECT_EQ(mixer.LengthOf(*next), 4410u);
}

TEST_F(AudioMixerTest, TheFacadeIsSilentWithoutAMixerAndWhileMuted) {
  SynthSound* beep = MakeSound({440});
  Audio::Play(*beep);  // no front-end: nothing happens, nothing breaks
  AudioMixer mixer(kRate);
  Audio::SetMixer(&mixer);
  Audio::Prepare(*beep);
  EXPECT_EQ(mixer.LengthOf(*beep), 4410u) << "rendered before its first play";
  Audio::Play(*beep);
  EXPECT_EQ(mixer.ActiveVoices(), 1u);
  Audio::SetMuted(true);
  EXPECT_EQ(mixer.ActiveVoices(), 0u) << "muting ends what plays";
  Audio::Play(*beep);
  EXPECT_EQ(mixer.ActiveVoices(), 0u);
  Audio::SetMuted(false);
  Audio::Play(*beep);
  EXPECT_EQ(mixer.ActiveVoices(), 1u);

  Audio::SetMuted(true);
  MakeEngine({});  // the next run has its own: no mixer, not muted
  EXPECT_EQ(Audio::Mixer(), nullptr);
  EXPECT_FALSE(Audio::Muted());
}

}  // namespace
