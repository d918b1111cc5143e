// The game's sound effects: which moments of play sound, how often a busy screen ticks, and the
// mute key. A mixer stands in for a front-end's device.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SynthSound.h"
#include "engine/input/Input.h"
#include "game/screen/GameSounds.h"
#include "tests/game/GameTestSupport.h"

namespace game_test {
namespace {

using Vantro::Game::GameSounds;

class GameSoundsTest : public GameTest {
 protected:
  // The sound and offer fields are filled before the single zero-length frame at the end, because
  // that frame starts GameSounds, which prepares its sounds from them.
  void SetUp() override {
    GameTest::SetUp();
    engine::Audio::SetMixer(&mixer);
    auto make = [this](const char* name, float note) {
      auto sound = std::make_unique<engine::SynthSound>();
      sound->SetName(name);
      sound->notes = {note};
      // The resource store takes ownership of the sound, so the raw pointer kept in the component
      // stays usable after the unique_ptr has been moved away.
      return static_cast<engine::SynthSound*>(engine::Resources::AddInMemory(name, std::move(sound)));
    };
    offer = engine::GameObject::Create("Offer");
    // The offer starts hidden, so that showing it later in a test is a change from inactive to
    // active, which is what GameSounds reacts to.
    offer->SetActive(false);
    sounds = engine::GameObject::Create("Sounds")->AddComponent<GameSounds>();
    sounds->payout = make("Payout", 1500);
    sounds->purchase = make("Purchase", 700);
    sounds->tapBoost = make("Tap", 400);
    sounds->offer = make("OfferSound", 1000);
    sounds->offers = {offer};
    sounds->payoutInterval = 0.1f;
    Frames(1, 0);
  }

  // Voices started since the last call.
  size_t Started() {
    // Stopping every voice after counting makes the next call start from zero; without it, voices
    // from earlier events would be counted again.
    const size_t n = mixer.ActiveVoices();
    mixer.StopAll();
    return n;
  }

  engine::AudioMixer mixer{44100};
  GameSounds* sounds = nullptr;
  engine::GameObject* offer = nullptr;
};

TEST_F(GameSoundsTest, SoundsAreReadyAtStartAndEachMomentOfPlaySounds) {
  EXPECT_GT(mixer.LengthOf(*sounds->payout), 0u) << "synthesised at start";
  EXPECT_GT(mixer.LengthOf(*sounds->offer), 0u);

  EventBus<ScoreIncreasedEvent>::Emit(nullptr, ScoreIncreasedEvent(3));
  EXPECT_EQ(Started(), 1u);
  EventBus<DigestionSpeedUpEvent>::Emit(nullptr, DigestionSpeedUpEvent());
  EXPECT_EQ(Started(), 1u);
  EventBus<FoodSpawningSpeedUpgradeEvent>::Emit(nullptr, FoodSpawningSpeedUpgradeEvent());
  EventBus<DigestingSpeedUpgradeEvent>::Emit(nullptr, DigestingSpeedUpgradeEvent());
  EventBus<EnzymeScoreIncreaserUpgradeEvent>::Emit(nullptr, EnzymeScoreIncreaserUpgradeEvent());
  EXPECT_EQ(Started(), 3u) << "every upgrade is a purchase";
  // Activating the object makes no sound by itself. GameSounds notices the change in its next
  // frame, hence the Frames call before counting.
  offer->SetActive(true);
  Frames(1, 0);
  EXPECT_EQ(Started(), 1u) << "an offer comes up";
  Frames(1, 0);
  EXPECT_EQ(Started(), 0u) << "once, not every frame it stays up";

  sounds->SetEnabled(false);
  EventBus<DigestionSpeedUpEvent>::Emit(nullptr, DigestionSpeedUpEvent());
  EXPECT_EQ(Started(), 0u) << "a disabled component hears nothing";
}

TEST_F(GameSoundsTest, ABusyScreenTicksAtMostOncePerInterval) {
  // The events fall at 0, 0.025, up to 0.225 s. With an interval of 0.1 s the ticks come at about
  // 0, 0.1 and 0.2 s, which makes 3 voices for 10 events.
  for (int i = 0; i < 10; ++i) {
    EventBus<ScoreIncreasedEvent>::Emit(nullptr, ScoreIncreasedEvent(1));
    Frames(1, 0.025f);
  }
  EXPECT_EQ(Started(), 3u) << "a quarter of a second of payouts, 0.1 s apart";
}

TEST_F(GameSoundsTest, KeyMTogglesMute) {
  engine::Input::InjectKeyDown(engine::KeyCode::M);
  Frames(1, 0);
  engine::Input::InjectKeyUp(engine::KeyCode::M);
  EXPECT_TRUE(engine::Audio::Muted());
  EXPECT_TRUE(log->Contains("GameSounds: sound off"));
  EventBus<DigestionSpeedUpEvent>::Emit(nullptr, DigestionSpeedUpEvent());
  EXPECT_EQ(Started(), 0u);
  // A frame with the key up separates the two presses, so the second key-down counts as a new
  // press and toggles the mute back.
  Frames(1, 0);
  engine::Input::InjectKeyDown(engine::KeyCode::M);
  Frames(1, 0);
  EXPECT_FALSE(engine::Audio::Muted());
  EventBus<DigestionSpeedUpEvent>::Emit(nullptr, DigestionSpeedUpEvent());
  EXPECT_EQ(Started(), 1u);
}

}  // namespace
}  // namespace game_test
