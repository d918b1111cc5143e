/*
 * Resets released tweens and files each under its kind, ready for Acquire; a null pointer is
 * ignored.
 */
#include "engine/tween/TweenPool.h"

namespace engine {

void TweenPool::Release(std::unique_ptr<Tween> tween) {
  if (!tween) return;
  tween->ResetForPool();
  _free[static_cast<size_t>(tween->Kind())].push_back(std::move(tween));
}

size_t TweenPool::Pooled() const {
  size_t count = 0;
  for (const auto& list : _free) count += list.size();
  return count;
}

}  // namespace engine
