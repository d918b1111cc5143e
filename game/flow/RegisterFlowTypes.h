#pragma once

namespace Vantro::Game {
// Registers the game's state machine, its states and States with the serializer (the framework's
// state machine types first), before any of their data is loaded. Idempotent.
void RegisterFlowTypes();
}  // namespace Vantro::Game
