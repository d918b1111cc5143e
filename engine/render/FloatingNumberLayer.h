#pragma once
// The component that owns a scene's floating-number pop-ups: it holds the pool and advances it once
// per frame in its Update, by the scaled frame time (pop-ups pause with the game). Pop-ups end with
// the layer, so they belong to the layer's scene.
#include "engine/core/MonoBehaviour.h"
#include "engine/render/FloatingNumberPool.h"

namespace engine {

class FloatingNumberLayer final : public MonoBehaviour {
 public:
  [[nodiscard]] FloatingNumberPool& pool() { return _pool; }
  [[nodiscard]] const FloatingNumberPool& pool() const { return _pool; }

  void Update() override;

 private:
  FloatingNumberPool _pool;
};

}  // namespace engine
