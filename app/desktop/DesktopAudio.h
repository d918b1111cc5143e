#pragma once
// The window's sound: SDL2's audio device fed from an engine mixer through SDL's queue (no audio
// thread of ours). Opened with the window, it becomes engine::Audio's mixer; each frame Pump tops
// the queue up to kLatencySeconds of sound. A machine without an audio device gets one warning and
// plays on silently. SDL headers stay in the .cpp file.
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace digest::app::desktop {

class DesktopAudio {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr double kLatencySeconds = 0.06;

  // Opens the default device; on failure logs a warning and stays silent.
  DesktopAudio();
  // Detaches the mixer from engine::Audio and closes the device.
  ~DesktopAudio();
  DesktopAudio(const DesktopAudio&) = delete;
  DesktopAudio& operator=(const DesktopAudio&) = delete;

  [[nodiscard]] bool IsOpen() const { return _device != 0; }
  // Mixes what the device will need before the next frame and queues it.
  void Pump();

 private:
  unsigned _device = 0;  // SDL_AudioDeviceID; 0: none
  bool _subsystem = false;
  std::unique_ptr<engine::AudioMixer> _mixer;
  std::vector<float> _buffer;
};

}  // namespace digest::app::desktop
