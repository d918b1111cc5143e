#pragma once

namespace Vantro::Game {
// Registers the game screen and the rewarded offers with the serializer (RewardedManager,
// RewardedPopUp, BonusBarUI, UiManager, GameConfig), with the engine and framework classes they
// build on. Call before loading their data. Idempotent.
void RegisterScreenAndRewardTypes();
}  // namespace Vantro::Game
