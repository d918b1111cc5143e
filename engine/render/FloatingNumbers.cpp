/*
 * Finds or makes the layer that pop-ups go to and forwards spawns to its pool. The layer is
 * remembered in the engine context, so the search runs only when the remembered one is gone or not
 * active and enabled.
 */
#include "engine/render/FloatingNumbers.h"

#include <stdexcept>

#include "engine/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/render/FloatingNumberLayer.h"
#include "engine/scene/Find.h"

namespace engine {

FloatingNumberLayer& FloatingNumbers::Layer() {
  EngineContext* context = CurrentContext();
  if (!context) throw std::logic_error("FloatingNumbers: no engine is running; make the Engine first");
  // Reads empty once the layer's scene is gone, so the next spawn finds or makes another.
  Ref<FloatingNumberLayer>& current = context->floatingNumberLayer;
  if (FloatingNumberLayer* cached = current.Get(); cached && cached->isActiveAndEnabled()) return *cached;
  FloatingNumberLayer* layer = FindFirstObjectByType<FloatingNumberLayer>();
  // A layer that is found but disabled is passed over, not switched on; a new object gets its own
  // layer instead.
  if (!layer || !layer->enabled())
    layer = GameObject::Create("FloatingNumbers")->AddComponent<FloatingNumberLayer>();
  current = layer;
  return *layer;
}

const FloatingNumberPopUp& FloatingNumbers::Spawn(const FloatingNumberStyle& style, Vector3 worldPosition,
                                                  int value) {
  return Layer().pool().Spawn(style, worldPosition, value);
}

}  // namespace engine
