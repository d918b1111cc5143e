/*
 * Steps, kills and recycles tweens while letting user callbacks re-enter at almost any point.
 * Entry points that may run callbacks raise `_busy`; killing only marks a tween and queues it, and
 * when the count falls back to zero Flush compacts the active list and returns the queued objects
 * to the pool. Nested tweens are skipped by the loops here, since their sequence steps them and is
 * recycled together with them.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include <stdexcept>

#include "engine/EngineContext.h"
#include "engine/tween/SequenceTween.h"

namespace engine {

TweenManager* TweenManager::Current() {
  EngineContext* context = CurrentContext();
  return context ? &context->tweens : nullptr;
}

TweenManager& TweenManager::Instance() {
  TweenManager* manager = Current();
  if (!manager) throw std::logic_error("Tweens: no engine is running; make the Engine first");
  return *manager;
}

TweenHandle TweenManager::HandleOf(const Tween& tween) const {
  return TweenHandle(tween._slot, _slots[tween._slot].generation);
}

// Killing raises the slot's generation: a handle (slot 0, generation 1) stops matching once the
// slot moves to 2, even after another tween reuses it. The `_killed` check also covers a handle
// made after the kill but before recycling.
Tween* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
  if (slot >= _slots.size()) return nullptr;
  const Slot& s = _slots[slot];
  if (s.generation != generation || !s.tween || s.tween->_killed) return nullptr;
  return s.tween.get();
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
  if (_busy > 0) {
    Log::Error("Tweens::Update was called from inside a tween callback; the nested call is ignored");
    return;
  }
  if (!(scaledDt > 0)) scaledDt = 0;  // time never runs backwards; NaN counts as no time
  if (!(unscaledDt > 0)) unscaledDt = 0;
  BusyScope busy(*this);
  // By index and up to the count at the start: callbacks may append new tweens (which wait for the
  // next update) and reallocate the list.
  const size_t count = _active.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* tween = _active[i];
    // Killed and adopted tweens can linger in the list until the next Flush, so they are skipped
    // here.
    if (tween->_killed || tween->_owner || !tween->playing || tween->_complete) continue;
    const float dt = tween->unscaledTime ? unscaledDt : scaledDt;
    Run(*tween, [&] { tween->Step(dt); });
  }
}

void TweenManager::Kill(Tween& tween, bool complete) {
  if (tween._killed) return;
  Run(tween, [&] {
    if (complete) tween.Complete();  // may auto-kill it already
    // Does nothing if completing already killed the tween. If Complete throws, this line is
    // skipped and Run kills the tween through Fail.
    KillNow(tween);
  });
}

void TweenManager::KillNow(Tween& tween) {
  if (tween._killed) return;
  MarkKilled(tween);
  // Adopt already took a nested tween off the active count, so it must not be subtracted again.
  if (tween._owner) return;  // killed with its sequence, which is recycled as a whole
  --_activeCount;
  _pendingRecycle.push_back(&tween);
  _needsCompaction = true;
  if (_busy == 0) Flush();
}

void TweenManager::MarkKilled(Tween& tween) {
  tween._killed = true;
  ++_slots[tween._slot].generation;
  if (tween._kind != TweenKind::Sequence) return;
  for (const auto& e : static_cast<SequenceTween&>(tween).Elements()) {
    if (e.tween && !e.tween->_killed) MarkKilled(*e.tween);
  }
}

size_t TweenManager::KillAll(bool complete) {
  return KillTarget(nullptr, complete);
}

size_t TweenManager::KillTarget(const void* target, bool complete) {
  // Keeps Flush from compacting the list during the loop. Otherwise killing A in [A, B, C] would
  // leave [B, C], and index 1 would skip B.
  BusyScope busy(*this);
  size_t killed = 0;
  const size_t count = _active.size();  // tweens created by completion callbacks survive
  for (size_t i = 0; i < count; ++i) {
    Tween* tween = _active[i];
    if (tween->_killed || tween->_owner) continue;
    if (target && tween->target != target) continue;
    Kill(*tween, complete);
    ++killed;
  }
  return killed;
}

void TweenManager::Adopt(SequenceTween& sequence, float time, Tween& child) {
  if (child.speedBased) {
    Log::Warning("Tweens: a speed-based tween nested in a sequence runs its value as seconds");
    child.speedBased = false;
  }
  sequence.InsertTween(time, child);
  --_activeCount;
  _needsCompaction = true;
}

void TweenManager::Fail(Tween& tween, const char* what) {
  Tween& root = tween.Root();
  Log::ErrorF("Tweens: killed a {} tween because reading or writing its value threw: {}",
              TweenKindName(root._kind), what);
  // Fail is called from inside Run, so the root is only marked here and its storage outlives the
  // unwinding call.
  KillNow(root);
}

void TweenManager::Flush() {
  ++_busy;  // destructors of released callbacks might call back into the manager
  while (_needsCompaction || !_pendingRecycle.empty()) {
    _needsCompaction = false;
    // Must come before recycling: `_active` holds raw pointers, and the flags tested here belong
    // to objects about to be reset.
    std::erase_if(_active, [](const Tween* t) { return t->_killed || t->_owner; });
    const size_t count = _pendingRecycle.size();
    // Releasing callbacks may queue further kills and reallocate the vector, hence the index and
    // the fixed count; the outer loop picks up the additions.
    for (size_t i = 0; i < count; ++i) Recycle(*_pendingRecycle[i]);
    _pendingRecycle.erase(_pendingRecycle.begin(), _pendingRecycle.begin() + static_cast<ptrdiff_t>(count));
  }
  --_busy;
}

void TweenManager::Recycle(Tween& tween) {
  if (tween._kind == TweenKind::Sequence) {
    // Children go first, while the sequence still lists them; releasing it resets it.
    for (const auto& e : static_cast<SequenceTween&>(tween).Elements()) {
      if (e.tween) Recycle(*e.tween);
    }
  }
  const uint32_t slot = tween._slot;
  std::unique_ptr<Tween> owned = std::move(_slots[slot].tween);
  _freeSlots.push_back(slot);
  _pool.Release(std::move(owned));
}

}  // namespace engine
