// The window's sound on SDL's dummy drivers: the device becomes the engine's mixer and is fed each
// frame; without an audio device the window plays on silently; a headless run never opens one.
#ifdef DIGEST_HAS_DESKTOP

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/App.h"
#include "app/Options.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "engine/app/Screen.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SynthSound.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace {

// Sets an environment variable for the object's lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    // The old value is copied into a string before setenv runs, because setenv may invalidate the
    // pointer that getenv returned. A variable that was not set leaves _old without a value, which
    // tells the destructor to remove it rather than set it to an empty string.
    if (const char* old = std::getenv(name)) _old = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (_old)
      setenv(_name, _old->c_str(), 1);
    else
      unsetenv(_name);
  }
  // A copy would put the old value back a second time, perhaps over a value set in between.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests here pass string
  // literals.
  const char* _name;
  std::optional<std::string> _old;
};

class DesktopAudioTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    options.windowWidth = 200;
    options.windowHeight = 300;
    blip.SetName("Blip");
    blip.notes = {880};
    blip.noteSeconds = 0.02f;  // shorter than what one frame queues
  }

  // As a member it is set before SetUp runs and restored after TearDown, so any window opened by a
  // test finds the dummy driver.
  ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
  digest::app::Options options;
  engine::SynthSound blip;
};

TEST_F(DesktopAudioTest, AWindowFeedsItsDeviceFromTheMixerAndLetsGoOfItAtTheEnd) {
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  digest::app::desktop::FrameHooks hooks;
  engine::AudioMixer* during = nullptr;  // valid only while the window runs
  int sampleRate = 0;
  // 99 cannot be mistaken for the expected 0, so the later check passes only if the second frame
  // really asked the mixer. At 44100 samples a second the 0.02 s blip is 882 samples long.
  size_t voicesAfterPlay = 0, voicesNextFrame = 99;
  long frame = 0;
  hooks.beforeFrame = [&] {
    ++frame;
    if (frame == 1) {
      during = engine::Audio::Mixer();
      engine::Audio::Play(blip);
      if (during) {
        sampleRate = during->SampleRate();
        voicesAfterPlay = during->ActiveVoices();
      }
    } else if (frame == 2 && during) {
      voicesNextFrame = during->ActiveVoices();
    }
  };
  // At least two frames are needed: the first starts the blip and the second looks at what is left
  // of it.
  hooks.finished = [](long n) { return n >= 3; };
  ASSERT_EQ(digest::app::desktop::RunWindow(*engine, options, hooks), 0);
  ASSERT_NE(during, nullptr) << "the window's device is the engine's mixer";
  EXPECT_EQ(sampleRate, 44100);
  EXPECT_EQ(voicesAfterPlay, 1u);
  EXPECT_EQ(voicesNextFrame, 0u) << "the frame's top-up of the queue played the blip through";
  EXPECT_EQ(engine::Audio::Mixer(), nullptr) << "closed with the window";
  EXPECT_FALSE(log->Contains("no sound"));
}

TEST_F(DesktopAudioTest, WithoutAnAudioDeviceTheWindowPlaysOnSilently) {
  ScopedEnv audio("SDL_AUDIODRIVER", "no-such-driver");
  digest::app::desktop::FrameHooks hooks;
  // Starts as true so that the check for false also proves that the hook ran.
  bool mixer = true;
  hooks.beforeFrame = [&] {
    mixer = engine::Audio::Mixer() != nullptr;
    engine::Audio::Play(blip);  // goes nowhere, breaks nothing
  };
  hooks.finished = [](long n) { return n >= 3; };
  ASSERT_EQ(digest::app::desktop::RunWindow(*engine, options, hooks), 0);
  EXPECT_FALSE(mixer);
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Warning, "digest: no sound ("));
  EXPECT_TRUE(log->Contains("playing on silently"));
}

TEST(DesktopAudioHeadlessTest, AHeadlessRunNeverOpensAnAudioDevice) {
  // A driver that cannot open: any attempt would say so in the log.
  ScopedEnv audio("SDL_AUDIODRIVER", "no-such-driver");
  // There is no engine fixture behind this plain TEST, so it captures the log itself, and does so
  // before Run can write to it.
  engine::ScopedLogCapture log;
  testsupport::TempDir dir;
  digest::app::Options o;
  o.headless = true;
  o.frames = 3;
  o.assetsDir = std::string(DIGEST_FIXTURES_DIR) + "/app_screenshot";
  o.dataDir = (dir.Path() / "data").string();
  ASSERT_EQ(digest::app::Run(o), 0);
  EXPECT_FALSE(log->Contains("no sound"));
  // SDL_WasInit returns the mask of the asked subsystems that are initialised, so zero means audio
  // is not up after the run.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_EQ(engine::Audio::Mixer(), nullptr);
}

}  // namespace

#endif  // DIGEST_HAS_DESKTOP
