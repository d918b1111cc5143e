/*
 * Turns drag distances into a target x that the object eases towards. Awake or Start registers
 * with the input handler, whose callbacks then only update the pivot and the target; Update alone
 * moves the object. The pivot pairs an object x with the drag value at which it held, and each
 * target is computed relative to that pair.
 */
#include "utility/input/demo/RunnerController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace Vantro::Common::Input::Demo::Drag {

void RunnerController::DescribeFields(engine::Fields<RunnerController>& f) {
  f.Add("singlePointerRunnerInputHandler", &RunnerController::singlePointerRunnerInputHandler)
      .Add("inputSensitivity", &RunnerController::inputSensitivity)
      .Add("lerpSpeed", &RunnerController::lerpSpeed)
      .Add("platformLimits", &RunnerController::platformLimits);
}

void RunnerController::Awake() {
  if (singlePointerRunnerInputHandler) Register();
}

void RunnerController::Start() {
  // Awake may have registered already; a second registration would deliver every callback twice.
  if (_registeredWith) return;
  if (!singlePointerRunnerInputHandler) {
    engine::Log::ErrorF("RunnerController '{}': no input handler is set; it will not move",
                        gameObject()->Name());
    return;
  }
  Register();
}

void RunnerController::Register() {
  // The target starts at the present x, otherwise Update would pull the object towards 0 before
  // the first drag.
  _targetPosX = transform()->position().x;
  // Remembers the handler actually used, so OnDestroy leaves the right one even if the public
  // field has been changed since.
  _registeredWith = singlePointerRunnerInputHandler;
  _registeredWith->AddListener(this);
}

void RunnerController::OnDestroy() {
  if (SinglePointerRunnerInputHandler* handler = _registeredWith.Get()) handler->RemoveListener(this);
  _registeredWith.Reset();
}

void RunnerController::OnInputStart() {
  // Pivots on where the object is now, which may still be short of the old target. That target
  // stays in force until the first drag.
  _pivotPosX = transform()->position().x;
  _pivotDragX = 0;
}

void RunnerController::OnDrag(engine::Vector2 cumulativeDrag) {
  const float x = _pivotPosX + (cumulativeDrag.x - _pivotDragX) * inputSensitivity;
  const bool belowLimit = x < platformLimits.x;
  if (belowLimit || x > platformLimits.y) {
    const float limit = belowLimit ? platformLimits.x : platformLimits.y;
    // With pivot 0, sensitivity 5.5 and limit 4.5, a drag of 1 inch gives 5.5, so the pivot
    // becomes x 4.5 at drag 1. Back at 0.8 inch, x is 4.5 - 0.2 * 5.5 = 3.4.
    _pivotPosX = limit;
    _pivotDragX = cumulativeDrag.x;
    _targetPosX = limit;
  } else {
    _targetPosX = x;
  }
}

void RunnerController::Update() {
  engine::Vector3 p = transform()->position();
  // At speed 12 and a frame of 1/60 s the step is 0.2, a fifth of the remaining gap. A frame of
  // 0.1 s would give 1.2; the clamp to 1 prevents overshooting the target.
  const float step = std::clamp(lerpSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
  p.x += (_targetPosX - p.x) * step;
  transform()->SetPosition(p);
}

}  // namespace Vantro::Common::Input::Demo::Drag
