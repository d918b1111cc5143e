#pragma once
// The page's sound: an engine mixer played through Web Audio. Each frame Pump mixes what keeps
// kLatencySeconds queued and hands it to the page as one buffer; until the page has been touched
// (browsers start sound only from a gesture: Resume) the mixer runs on silently, so sounds of that
// time do not pile up. A browser without Web Audio plays on silently.
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace digest::app::web {

class WebAudio {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr double kLatencySeconds = 0.1;

  WebAudio();
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // After a frame of `seconds`.
  void Pump(double seconds);
  // From a touch, click or key handler.
  static void Resume();

 private:
  std::unique_ptr<engine::AudioMixer> _mixer;
  std::vector<float> _buffer;
};

}  // namespace digest::app::web
