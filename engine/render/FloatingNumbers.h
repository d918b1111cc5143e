#pragma once
// Showing floating numbers from anywhere: Spawn puts a pop-up into the current layer, which is the
// first active FloatingNumberLayer of the loaded scenes, or, when there is none, one made on a new
// object "FloatingNumbers" in the active scene.
#include "engine/math/Vector.h"
#include "engine/render/FloatingNumber.h"
#include "engine/render/FloatingNumberPool.h"

namespace engine {

class FloatingNumberLayer;

class FloatingNumbers {
 public:
  // Reference valid until the next Spawn or pop-up update.
  static const FloatingNumberPopUp& Spawn(const FloatingNumberStyle& style, Vector3 worldPosition, int value);
  // The layer Spawn uses (found or made now).
  [[nodiscard]] static FloatingNumberLayer& Layer();
};

}  // namespace engine
