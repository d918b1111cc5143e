/*
 * Holds suspended routines and delayed method calls, and works through both in each Tick, routines
 * first. A new routine runs at once up to its first wait; its due time is set as it suspends,
 * tested in later Ticks and set again after each resume. Stopping or cancelling only raises a
 * flag, and Tick erases the flagged items after each of its two loops, so a routine can stop
 * itself or its neighbours while the list is being walked.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

CoroutineHandle RoutineScheduler::Start(MonoBehaviour* owner, Coroutine routine) {
  if (!routine.IsValid()) return {};
  // A null owner skips this test: such a routine belongs to no object and runs until it ends or is
  // stopped.
  if (owner && (!owner->IsAlive() || !owner->gameObject() || !owner->gameObject()->activeInHierarchy())) {
    Log::Error(fmt::format("Coroutine couldn't be started because the game object '{}' is inactive!",
                           owner->gameObject() ? owner->gameObject()->Name() : std::string()));
    return {};
  }
  auto entry = std::make_unique<Entry>(Entry{_nextId++, owner, Ref<MonoBehaviour>(owner), std::move(routine)});
  Entry& e = *entry;
  _entries.push_back(std::move(entry));
  CoroutineHandle handle{e.id};
  // Runs synchronously up to the first wait, as callers expect.
  if (!Advance(e)) e.stopped = true;
  return handle;
}

bool RoutineScheduler::Advance(Entry& entry) {
  try {
    entry.routine.Resume();
  } catch (const std::exception& error) {
    Engine* engine = Engine::Current();
    if (engine) engine->ReportCallbackError(entry.owner.Get(), "coroutine", error);
    return false;
  }
  // Tested before arming, since a finished routine has no further wait; false makes the caller
  // flag the entry for removal.
  if (entry.routine.Done()) return false;
  Arm(entry);
  return true;
}

// Timed waits count from the moment of suspension, not from the previous due time, so lateness
// adds up: a 1.5 s wait begun at 10.0 is due at 11.5; if resumed at 11.52, the next one is due at
// 13.02.
void RoutineScheduler::Arm(Entry& entry) {
  auto& p = entry.routine.Promise();
  switch (p.wait) {
    case Coroutine::WaitKind::Seconds: entry.due = Time::TimeSinceStart() + p.seconds; break;
    case Coroutine::WaitKind::Realtime: entry.due = Time::RealtimeSinceStartup() + p.seconds; break;
    default: entry.due = 0; break;
  }
}

bool RoutineScheduler::Ready(const Entry& entry) const {
  auto& p = entry.routine.Promise();
  switch (p.wait) {
    case Coroutine::WaitKind::Frame: return true;
    case Coroutine::WaitKind::Seconds: return Time::TimeSinceStart() >= entry.due;
    case Coroutine::WaitKind::Realtime: return Time::RealtimeSinceStartup() >= entry.due;
    // An empty predicate counts as fulfilled. A predicate may throw, which Tick catches around
    // this call.
    case Coroutine::WaitKind::Until: return !p.until || p.until();
  }
  return true;
}

void RoutineScheduler::Stop(CoroutineHandle handle) {
  // Ids start at 1, so an invalid handle (id 0) matches no entry.
  for (auto& e : _entries)
    if (e->id == handle.id) e->stopped = true;
}

void RoutineScheduler::StopAllOf(const MonoBehaviour* owner) {
  for (auto& e : _entries)
    if (e->ownerRaw == owner) e->stopped = true;
}

void RoutineScheduler::Invoke(MonoBehaviour* owner, std::string method, float delaySeconds) {
  // A negative delay counts as zero, and even then the method is not called here but from Tick.
  _delayed.push_back(Delayed{owner, Ref<MonoBehaviour>(owner), std::move(method),
                             Time::TimeSinceStart() + std::max(0.0f, delaySeconds)});
}

void RoutineScheduler::CancelInvokesOf(const MonoBehaviour* owner) {
  for (auto& d : _delayed)
    if (d.ownerRaw == owner) d.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const MonoBehaviour* owner, std::string_view method) const {
  return std::any_of(_delayed.begin(), _delayed.end(),
                     [&](const Delayed& d) { return d.ownerRaw == owner && !d.cancelled && d.method == method; });
}

void RoutineScheduler::Tick() {
  // A routine or call that reaches Tick again returns here; a nested pass would erase entries the
  // outer loop is still using.
  if (_ticking) return;
  _ticking = true;
  // Index loops: routines and calls may start new ones, which wait for the next frame.
  size_t count = _entries.size();
  for (size_t i = 0; i < count && i < _entries.size(); ++i) {
    Entry& e = *_entries[i];
    if (e.stopped) continue;
    MonoBehaviour* owner = e.owner.Get();
    // A set ownerRaw with an empty reference means the owner is gone. Deactivating the object ends
    // the routine for good; activating it again does not resume it.
    if (e.ownerRaw && (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy())) {
      e.stopped = true;
      continue;
    }
    bool ready = false;
    try {
      ready = Ready(e);
    } catch (const std::exception& error) {
      // A failing wait condition ends its routine, like a failure inside the routine does.
      if (Engine* engine = Engine::Current()) engine->ReportCallbackError(owner, "coroutine", error);
      e.stopped = true;
      continue;
    }
    if (!ready) continue;
    if (!Advance(e)) e.stopped = true;
  }
  _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const auto& e) { return e->stopped; }),
                 _entries.end());

  // Counted after the routines have run, so a zero-delay call queued by one of them can still run
  // in this Tick, while one queued by a delayed call waits for the next.
  size_t delayedCount = _delayed.size();
  for (size_t i = 0; i < delayedCount && i < _delayed.size(); ++i) {
    if (_delayed[i].cancelled || Time::TimeSinceStart() < _delayed[i].due) continue;
    // Flagged before the call, so IsInvoking no longer counts it inside the method, and a method
    // that invokes itself again adds a new item that survives the erase.
    _delayed[i].cancelled = true;
    MonoBehaviour* owner = _delayed[i].owner.Get();
    // Copied because the method may queue more calls, and growing _delayed would move its items.
    std::string method = _delayed[i].method;
    // Only a lost owner drops the call; unlike a routine, it still runs on an inactive object.
    if (!owner) continue;
    try {
      if (!TypeRegistry::InvokeMethod(*owner, method))
        Log::Error(fmt::format("Trying to Invoke method: {}.{} couldn't be called.",
                               TypeRegistry::Of(*owner) ? TypeRegistry::Of(*owner)->name : std::string("?"), method));
    } catch (const std::exception& error) {
      if (Engine* engine = Engine::Current()) engine->ReportCallbackError(owner, "Invoke", error);
    }
  }
  _delayed.erase(std::remove_if(_delayed.begin(), _delayed.end(), [](const Delayed& d) { return d.cancelled; }),
                 _delayed.end());
  _ticking = false;
}

void RoutineScheduler::Clear() {
  // _nextId is left as it is, so handles from before cannot match routines started later.
  _entries.clear();
  _delayed.clear();
}

size_t RoutineScheduler::RunningCount() const {
  return static_cast<size_t>(
      std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->stopped; }));
}

}  // namespace engine
