#pragma once
// Registers the utilities' scene components for data ("TriggerEventAdapter", "TwoWayTweener",
// "SinglePointerRunnerInputHandler", "RunnerController") with the engine bases they need. Idempotent.
namespace Vantro::Keldra::Common::Utility {

void RegisterUtilityTypes();

}  // namespace Vantro::Keldra::Common::Utility
