#pragma once
// A demonstration of runner-style control: moves its object sideways, between two limits, as far
// as the press on its input handler is dragged (inchesDragged x inputSensitivity world units),
// easing towards that target each frame. Dragging beyond a limit re-pivots there, so a drag back
// moves the object at once instead of first undoing the excess.
//
// It listens to its handler from its creation (or, if the handler is set only after creation, from
// its first frame) and stops listening when it is destroyed.
#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"
#include "utility/input/SinglePointerRunnerInputHandler.h"

namespace Vantro::Common::Input::Demo::Drag {

class RunnerController : public engine::MonoBehaviour, public ISinglePointerRunnerInputListener {
 public:
  engine::Ref<SinglePointerRunnerInputHandler> singlePointerRunnerInputHandler;
  float inputSensitivity = 5.5f;                // world units per inch dragged
  float lerpSpeed = 12.0f;                      // approach rate per second
  engine::Vector2 platformLimits{-4.5f, 4.5f};  // lowest and highest x

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OnInputStart() override;
  void OnDrag(engine::Vector2 cumulativeDrag) override;
  void OnInputEnd() override {}

  [[nodiscard]] float TargetPosX() const { return _targetPosX; }

  static void DescribeFields(engine::Fields<RunnerController>& f);

 private:
  void Register();

  float _pivotPosX = 0;
  float _pivotDragX = 0;
  float _targetPosX = 0;
  engine::Ref<SinglePointerRunnerInputHandler> _registeredWith;
};

}  // namespace Vantro::Common::Input::Demo::Drag
