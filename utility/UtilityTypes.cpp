/*
 * Enters four scene components in the engine's type registry, each under a short name without its
 * namespace and together with an engine base type. Each entry is made only if absent, so the
 * function may run more than once.
 */
#include "utility/UtilityTypes.h"

#include "engine/data/EngineTypes.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiTypes.h"
#include "utility/TriggerEventAdapter.h"
#include "utility/input/SinglePointerRunnerInputHandler.h"
#include "utility/input/demo/RunnerController.h"
#include "utility/tweening/TwoWayTweener.h"

namespace Vantro::Keldra::Common::Utility {

void RegisterUtilityTypes() {
  engine::TypeRegistry::RegisterIfAbsent<TriggerEventAdapter, engine::MonoBehaviour>("TriggerEventAdapter");
  engine::TypeRegistry::RegisterIfAbsent<TwoWayTweener, engine::MonoBehaviour>("TwoWayTweener");
  // Registered with engine::PointerArea as its base, where the other three name
  // engine::MonoBehaviour.
  engine::TypeRegistry::RegisterIfAbsent<Vantro::Common::Input::SinglePointerRunnerInputHandler,
                                         engine::PointerArea>("SinglePointerRunnerInputHandler");
  engine::TypeRegistry::RegisterIfAbsent<Vantro::Common::Input::Demo::Drag::RunnerController,
                                         engine::MonoBehaviour>("RunnerController");
}

}  // namespace Vantro::Keldra::Common::Utility
