#pragma once
// Owns every tween: a slot table gives handles their generation check, the active list keeps the
// standalone tweens in creation order, and the pool recycles what was killed.
//
// Re-entrancy: callbacks may create, kill, complete or rewind any tween, this one included. Killing
// only marks a tween (its handles read as empty at once); the object is taken off the active list and
// recycled when the outermost manager operation returns, so no frame below ever sees freed storage.
// Tweens created during Update first advance in the next Update.
//
// Exceptions: a throwing getter, setter or custom curve kills the tween (its root sequence, if
// nested) with an error in the log; a throwing callback is logged and the tween carries on. Nothing
// propagates to the caller of Update. Main thread only.
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/log/Log.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenPool.h"

namespace engine {

class SequenceTween;

class TweenManager {
 public:
  // The running engine's manager (each engine owns one); null with no engine running.
  [[nodiscard]] static TweenManager* Current();
  // The same, raising std::logic_error with no engine running. Tweens exist only inside a manager,
  // so code acting on a live tween may use this.
  static TweenManager& Instance();

  static constexpr Ease kDefaultEase = Ease::OutQuad;
  Ease defaultEase = kDefaultEase;

  // A fresh tween from the pool, playing, with the default ease, at the end of the active list.
  template <typename T>
  T& Create() {
    std::unique_ptr<Tween> owned = _pool.Acquire<T>();
    T& tween = static_cast<T&>(*owned);
    uint32_t slot;
    if (_freeSlots.empty()) {
      slot = static_cast<uint32_t>(_slots.size());
      _slots.emplace_back();
    } else {
      slot = _freeSlots.back();
      _freeSlots.pop_back();
    }
    _slots[slot].tween = std::move(owned);
    tween._slot = slot;
    tween.ease = defaultEase;
    _active.push_back(&tween);
    ++_activeCount;
    return tween;
  }

  [[nodiscard]] TweenHandle HandleOf(const Tween& tween) const;
  [[nodiscard]] Tween* Resolve(uint32_t slot, uint32_t generation) const;

  void Update(float scaledDt, float unscaledDt);

  // Runs `operation` on `tween` as a guarded entry point: recycling waits until it returns, and a
  // throwing getter or setter kills the tween's root with an error in the log.
  template <typename F>
  void Run(Tween& tween, F&& operation) {
    BusyScope busy(*this);
    try {
      operation();
    } catch (const std::exception& e) {
      Fail(tween, e.what());
    } catch (...) {
      Fail(tween, "a non-standard exception");
    }
  }

  // Completes first when asked (callbacks run), then kills. Standalone tweens only.
  void Kill(Tween& tween, bool complete);
  // Marks `tween` (a standalone tween or sequence) and everything nested in it killed; no callbacks.
  void KillNow(Tween& tween);
  size_t KillAll(bool complete);
  size_t KillTarget(const void* target, bool complete);

  // `child` (a standalone tween) now belongs to `sequence`: it leaves the active count and is driven
  // only by the sequence.
  void Adopt(SequenceTween& sequence, float time, Tween& child);

  [[nodiscard]] size_t ActiveCount() const { return _activeCount; }
  [[nodiscard]] const TweenPool& Pool() const { return _pool; }

 private:
  struct Slot {
    std::unique_ptr<Tween> tween;
    uint32_t generation = 1;  // 0 is never used, so a default handle resolves to nothing
  };

  class BusyScope {
   public:
    explicit BusyScope(TweenManager& manager) : _manager(manager) { ++_manager._busy; }
    ~BusyScope() {
      if (--_manager._busy == 0) _manager.Flush();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    TweenManager& _manager;
  };

  void Fail(Tween& tween, const char* what);
  void MarkKilled(Tween& tween);
  // Drops killed and nested tweens from the active list, then recycles the killed ones.
  void Flush();
  void Recycle(Tween& tween);

  std::vector<Slot> _slots;
  std::vector<uint32_t> _freeSlots;
  std::vector<Tween*> _active;          // standalone tweens in creation order (plus some to drop)
  std::vector<Tween*> _pendingRecycle;  // killed standalone tweens, recycled by Flush
  TweenPool _pool;
  size_t _activeCount = 0;
  int _busy = 0;
  bool _needsCompaction = false;
};

}  // namespace engine
