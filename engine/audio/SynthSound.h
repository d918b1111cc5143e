#pragma once
// A short sound effect made from numbers instead of a sample file: `notes` (frequencies in Hz)
// played one after another, each `noteSeconds` long, its pitch sliding by the factor `slide` over
// that time, shaped by a quick attack and an exponential decay, in one of four waves (with an
// optional octave above for brightness). Rendered once into samples by the mixer (Render).
//
// Values out of range are brought into it (frequencies 20..12000 Hz, a note at most 2 s, at most
// 16 notes); a sound without notes renders to nothing.
#include <string>
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "engine/data/FieldsFwd.h"
#include "engine/ui/UiEnumSerde.h"

namespace engine {

// Stored as these integers.
enum class Waveform { Sine = 0, Triangle = 1, Square = 2, Noise = 3 };
ENGINE_UI_DECLARE_ENUM_SERDE(Waveform)

class SynthSound final : public ScriptableObject {
 public:
  static constexpr size_t kMaxNotes = 16;
  static constexpr float kMaxNoteSeconds = 2.0f;

  Waveform wave = Waveform::Sine;
  std::vector<float> notes;
  float noteSeconds = 0.1f;
  float slide = 1.0f;     // pitch at a note's end over its start
  float attack = 0.005f;  // seconds to full level
  float decay = 0.1f;     // seconds for the level to fall to a third (e^-1)
  float volume = 0.5f;    // 0..1
  float harmonic = 0.0f;  // level of the octave above, 0..1

  // The samples at `sampleRate` into `out` (replaced), between -1 and 1. False, with `out` empty,
  // when the sound makes nothing (no notes, no volume, a sample rate below 8000).
  bool Render(int sampleRate, std::vector<float>& out) const;

  static void DescribeFields(Fields<SynthSound>& f);
};

}  // namespace engine
