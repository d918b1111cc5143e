#pragma once

namespace Vantro::Keldra::StateMachine {
// Registers State and StateMachine with the serializer, before any of their data is loaded; the
// game's states and machine register over them. Idempotent.
void RegisterStateMachineTypes();
}  // namespace Vantro::Keldra::StateMachine
