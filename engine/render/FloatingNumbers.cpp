#include "engine/render/FloatingNumbers.h"

#include "engine/core/GameObject.h"
#include "engine/render/FloatingNumberLayer.h"
#include "engine/scene/Find.h"

namespace engine {
namespace {
// Reads empty once the layer's scene is gone, so the next spawn finds or makes another.
Ref<FloatingNumberLayer> g_layer;
}  // namespace

FloatingNumberLayer& FloatingNumbers::Layer() {
  if (FloatingNumberLayer* cached = g_layer.Get(); cached && cached->isActiveAndEnabled()) return *cached;
  FloatingNumberLayer* layer = FindFirstObjectByType<FloatingNumberLayer>();
  if (!layer || !layer->enabled())
    layer = GameObject::Create("FloatingNumbers")->AddComponent<FloatingNumberLayer>();
  g_layer = layer;
  return *layer;
}

const FloatingNumberPopUp& FloatingNumbers::Spawn(const FloatingNumberStyle& style, Vector3 worldPosition,
                                                  int value) {
  return Layer().pool().Spawn(style, worldPosition, value);
}

}  // namespace engine
