#pragma once
// Hears a runner-style press: its start, the drag since it began (in inches) and its end.
#include "engine/math/Vector.h"

namespace Vantro::Common::Input {

class ISinglePointerRunnerInputListener {
 public:
  virtual ~ISinglePointerRunnerInputListener() = default;
  virtual void OnInputStart() = 0;
  virtual void OnDrag(engine::Vector2 cumulativeDrag) = 0;
  virtual void OnInputEnd() = 0;
};

}  // namespace Vantro::Common::Input
