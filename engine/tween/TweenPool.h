#pragma once
// Recycled tween objects, one free list per kind. A released tween is reset (its callbacks and their
// captures are released at once) and handed out again by the next Acquire of its kind, so a steady
// stream of tweens allocates nothing once the lists hold the peak number alive at a time. The lists
// keep that peak; they are never trimmed.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class TweenPool {
 public:
  template <typename T>
  [[nodiscard]] std::unique_ptr<Tween> Acquire() {
    auto& list = _free[static_cast<size_t>(T::kKind)];
    if (!list.empty()) {
      std::unique_ptr<Tween> reused = std::move(list.back());
      list.pop_back();
      return reused;
    }
    ++_allocations;
    return std::make_unique<T>();
  }

  void Release(std::unique_ptr<Tween> tween);

  // Tween objects created since start-up; steady once warm.
  [[nodiscard]] size_t Allocations() const { return _allocations; }
  // Objects waiting in the free lists.
  [[nodiscard]] size_t Pooled() const;

 private:
  std::array<std::vector<std::unique_ptr<Tween>>, kTweenKindCount> _free;
  size_t _allocations = 0;
};

}  // namespace engine
