/*
 * Turns three engine callbacks into one configurable action: each callback compares actionTime
 * with its own moment, and the one that matches calls PerformAction().
 */
#include "framework/singletons/InitActionComponent.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"

namespace Vantro::Keldra::Common::Utility {

void InitActionComponent::Awake() {
  // A value outside the enumeration (damaged data) would make the action silently never run.
  if (actionTime != ComponentInitEventType::Awake && actionTime != ComponentInitEventType::OnEnable &&
      actionTime != ComponentInitEventType::Start) {
    engine::Log::Error(
        fmt::format("InitActionComponent: actionTime {0} of '{1}' is none of Awake (0), OnEnable (1), Start "
                    "(2); the action "
                    "never runs.",
                    static_cast<int32_t>(actionTime), gameObject()->Name()));
    return;
  }
  // Kept as the last statement: PerformAction() may destroy this component, as DestroyOnInit does
  // with immediate set, so no member may be read afterwards.
  if (actionTime == ComponentInitEventType::Awake) PerformAction();
}

void InitActionComponent::OnEnable() {
  // Has no run-once guard, so an action set to OnEnable must bear being performed again after each
  // disable and enable.
  if (actionTime == ComponentInitEventType::OnEnable) PerformAction();
}

void InitActionComponent::Start() {
  if (actionTime == ComponentInitEventType::Start) PerformAction();
}

void InitActionComponent::DescribeFields(engine::Fields<InitActionComponent>& f) {
  f.Add("actionTime", &InitActionComponent::actionTime);
}

}  // namespace Vantro::Keldra::Common::Utility
