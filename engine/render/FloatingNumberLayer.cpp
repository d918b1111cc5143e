/*
 * Ages the layer's pop-ups by the frame's delta time, once per Update.
 */
#include "engine/render/FloatingNumberLayer.h"

#include "engine/time/Time.h"

namespace engine {

void FloatingNumberLayer::Update() {
  _pool.Update(Time::DeltaTime());
}

}  // namespace engine
