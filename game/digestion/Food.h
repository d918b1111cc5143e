#pragma once
// One portion of food on a track. The track owns it (through its food list) and moves it every
// frame; the food only keeps its position and pays at each checkpoint it passes.
#include <functional>
#include <span>

#include "engine/core/Object.h"
#include "engine/signal/ListenerList.h"

namespace engine {
class MeshRenderer;
}

class Food {
 public:
  // At position 0 with no checkpoint passed; the track then places it at its start.
  Food(int foodIndex, engine::MeshRenderer* renderer);
  // Listeners are bound to this very food: it is never copied or moved.
  Food(const Food&) = delete;
  Food& operator=(const Food&) = delete;

  int foodIndex;                               // material entry made for this food; for the log only
  float currentPosition = 0;                   // fraction of the track; may pass 1 in its last frame
  int nextCheckPointIndex = 0;                 // first checkpoint not passed yet
  engine::Ref<engine::MeshRenderer> renderer;  // the track's renderer, not owned
  engine::ListenerList<float> onCheckPoint;    // called with the position at each checkpoint
  std::function<void(Food&)> onDigestedFull;   // for listeners of full digestion; the track never calls it

  void SetPosition(float position) { currentPosition = position; }
  [[nodiscard]] float GetPosition() const { return currentPosition; }

  // Moves by `value`, then passes at most one checkpoint: a food that crossed two in one step pays
  // for the second on its next step, at the position it has then.
  void Slide(std::span<const float> checkPoints, float value);
};
