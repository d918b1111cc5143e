/*
 * Opens the page's audio output and installs a mixer running at the rate it reports, which may
 * differ from kSampleRate. Without a mixer, Pump does nothing.
 */
#include "app/web/browser/WebAudio.h"

#include <algorithm>

#include "app/web/browser/BrowserGlue.h"
#include "engine/audio/Audio.h"
#include "engine/log/Log.h"

namespace digest::app::web {

WebAudio::WebAudio() {
  const int rate = digest_audio_open(kSampleRate);
  if (rate <= 0) {
    engine::Log::Warning("digest: this browser has no Web Audio; playing on silently");
    return;
  }
  _mixer = std::make_unique<engine::AudioMixer>(rate);
  engine::Audio::SetMixer(_mixer.get());
}

WebAudio::~WebAudio() {
  // Uninstalls the mixer before the member frees it, but leaves one installed by somebody else
  // alone.
  if (engine::Audio::Mixer() == _mixer.get()) engine::Audio::SetMixer(nullptr);
}

void WebAudio::Pump(double seconds) {
  if (!_mixer) return;
  const double rate = _mixer->SampleRate();
  const double ahead = digest_audio_ahead();
  // Not running yet: the frame's sound is mixed and dropped, so voices move on with the game.
  const double wanted = ahead < 0 ? std::clamp(seconds, 0.0, 0.25) : kLatencySeconds - ahead;
  if (wanted <= 0) return;
  // Tops the queue up to the target: at 48000 Hz with 0.05 s queued, 0.05 s is missing, so 2400
  // samples.
  _buffer.resize(static_cast<size_t>(wanted * rate));
  if (_buffer.empty()) return;
  _mixer->Mix(_buffer);
  if (ahead >= 0) digest_audio_push(_buffer.data(), static_cast<int>(_buffer.size()));
}

void WebAudio::Resume() {
  digest_audio_resume();
}

}  // namespace digest::app::web
