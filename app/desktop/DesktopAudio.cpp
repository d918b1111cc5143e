#include "app/desktop/DesktopAudio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/log/Log.h"

namespace digest::app::desktop {
namespace {

extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card libasound prints its own complaints to stderr, past the log;
// the game says it once, as a warning. SDL loads the same library later: loaded here first with
// the quiet handler set, it keeps it (the handle is never closed).
void SilenceAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&QuietAlsa);
}

}  // namespace

DesktopAudio::DesktopAudio() {
  SilenceAlsa();
  auto silent = [](const std::string& why) {
    engine::Log::Warning("digest: no sound (" + why + "); playing on silently");
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    silent(std::string("no audio system: ") + SDL_GetError());
    return;
  }
  _subsystem = true;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = nullptr;  // queued from the frame: no callback thread
  SDL_AudioSpec have{};
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) {
    silent(std::string("no audio device: ") + SDL_GetError());
    return;
  }
  _mixer = std::make_unique<engine::AudioMixer>(kSampleRate);
  engine::Audio::SetMixer(_mixer.get());
  SDL_PauseAudioDevice(_device, 0);
}

DesktopAudio::~DesktopAudio() {
  if (engine::Audio::Mixer() == _mixer.get()) engine::Audio::SetMixer(nullptr);
  if (_device != 0) SDL_CloseAudioDevice(_device);
  if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DesktopAudio::Pump() {
  if (_device == 0) return;
  const auto queued = static_cast<size_t>(SDL_GetQueuedAudioSize(_device) / sizeof(float));
  const auto wanted = static_cast<size_t>(kLatencySeconds * kSampleRate);
  if (queued >= wanted) return;
  _buffer.resize(wanted - queued);
  _mixer->Mix(_buffer);
  if (SDL_QueueAudio(_device, _buffer.data(), static_cast<Uint32>(_buffer.size() * sizeof(float))) != 0) {
    engine::Log::Warning(std::string("digest: the audio device stopped taking sound (") + SDL_GetError() +
                         "); playing on silently");
    engine::Audio::SetMixer(nullptr);
    SDL_CloseAudioDevice(_device);
    _device = 0;
  }
}

}  // namespace digest::app::desktop
