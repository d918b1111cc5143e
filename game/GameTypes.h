#pragma once

namespace Vantro::Game {

// Registers every stored class of the game with the running engine's serializer, with the
// framework classes they build on: the tracks and their payouts, the score and the money view,
// the screen, its sounds and offline earnings, the upgrades, the rewarded offers and the bonus bar,
// the game's configuration and its state machine with the states. Call before loading a game
// scene. Idempotent.
void RegisterGameTypes();

}  // namespace Vantro::Game
