/*
 * Turns game events and pop-ups coming into view into sound effects. Each event handler plays its
 * sound directly, payouts behind a real-time limit, while the pop-ups are polled every frame and
 * compared with the visibility remembered from the previous one. Start has to fill that memory
 * before Update can detect a change.
 */
#include "game/screen/GameSounds.h"

#include "engine/audio/Audio.h"
#include "engine/audio/SynthSound.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "framework/event_bus/EventBus.h"
#include "game/events/GameEvents.h"

namespace Vantro::Game {

namespace {
using Vantro::Keldra::Common::EventBus::EventBus;
using Vantro::Keldra::Common::EventBus::EventListener;

}  // namespace

void GameSounds::OnEnable() {
  _onPayout.Enable();
  _onTapBoost.Enable();
  _onFoodArrivalBought.Enable();
  _onDigestionBought.Enable();
  _onEnzymeBought.Enable();
}

void GameSounds::OnDisable() {
  _onPayout.Disable();
  _onTapBoost.Disable();
  _onFoodArrivalBought.Disable();
  _onDigestionBought.Disable();
  _onEnzymeBought.Disable();
}

void GameSounds::Start() {
  for (const auto* sound : {&payout, &purchase, &tapBoost, &offer})
    if (const engine::SynthSound* s = sound->Get()) engine::Audio::Prepare(*s);
  // Offers already visible at this point are recorded as shown, so only a later change from hidden
  // to visible plays the sound.
  _offerShown.assign(offers.size(), false);
  for (size_t i = 0; i < offers.size(); ++i)
    if (const engine::GameObject* o = offers[i].Get()) _offerShown[i] = o->activeInHierarchy();
}

void GameSounds::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::M)) {
    engine::Audio::SetMuted(!engine::Audio::Muted());
    engine::Log::Info(engine::Audio::Muted() ? "GameSounds: sound off (M turns it on)"
                                             : "GameSounds: sound on (M turns it off)");
  }
  // The second bound keeps the index inside _offerShown if offers has grown since Start; entries
  // added later stay silent.
  for (size_t i = 0; i < offers.size() && i < _offerShown.size(); ++i) {
    const engine::GameObject* o = offers[i].Get();
    const bool shown = o && o->activeInHierarchy();
    if (shown && !_offerShown[i]) PlayIfSet(offer);
    // Stored when an offer hides too, so one that closes and reopens sounds again.
    _offerShown[i] = shown;
  }
}

void GameSounds::PlayIfSet(const engine::Ref<engine::SynthSound>& sound) {
  if (const engine::SynthSound* s = sound.Get()) engine::Audio::Play(*s);
}

void GameSounds::OnPayout(engine::Object*, ScoreIncreasedEvent) {
  const double now = engine::Time::RealtimeSinceStartup();
  // A skipped payout leaves _lastPayoutAt alone, so the interval runs from the last accepted one:
  // at 0.07, payouts at 1.00, 1.05 and 1.08 sound for the first and third. The initial -1e9 lets
  // the very first through.
  if (now - _lastPayoutAt < payoutInterval) return;
  _lastPayoutAt = now;
  PlayIfSet(payout);
}

void GameSounds::OnTapBoost(engine::Object*, DigestionSpeedUpEvent) {
  PlayIfSet(tapBoost);
}
void GameSounds::OnFoodArrivalBought(engine::Object*, FoodSpawningSpeedUpgradeEvent) {
  PlayIfSet(purchase);
}
void GameSounds::OnDigestionBought(engine::Object*, DigestingSpeedUpgradeEvent) {
  PlayIfSet(purchase);
}
void GameSounds::OnEnzymeBought(engine::Object*, EnzymeScoreIncreaserUpgradeEvent) {
  PlayIfSet(purchase);
}

void GameSounds::DescribeFields(engine::Fields<GameSounds>& f) {
  f.Add("payout", &GameSounds::payout)
      .Add("purchase", &GameSounds::purchase)
      .Add("tapBoost", &GameSounds::tapBoost)
      .Add("offer", &GameSounds::offer)
      .Add("offers", &GameSounds::offers)
      .Add("payoutInterval", &GameSounds::payoutInterval);
}

}  // namespace Vantro::Game
