#pragma once
// Runs the timed routines and delayed method calls of behaviours. Owned by the engine; resumed
// once per frame after the behaviours' Update.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Coroutine.h"

namespace engine {

class MonoBehaviour;

class RoutineScheduler {
 public:
  CoroutineHandle Start(MonoBehaviour* owner, Coroutine routine);
  void Stop(CoroutineHandle handle);
  void StopAllOf(const MonoBehaviour* owner);

  void Invoke(MonoBehaviour* owner, std::string method, float delaySeconds);
  void CancelInvokesOf(const MonoBehaviour* owner);
  [[nodiscard]] bool IsInvoking(const MonoBehaviour* owner, std::string_view method) const;

  // Resumes every routine whose wait is over and runs every delayed call that is due.
  void Tick();
  void Clear();
  [[nodiscard]] size_t RunningCount() const;

 private:
  struct Entry {
    uint64_t id;
    MonoBehaviour* ownerRaw;
    Ref<MonoBehaviour> owner;
    Coroutine routine;
    double due = 0;  // for timed waits, in the clock of the wait
    bool stopped = false;
  };
  struct Delayed {
    MonoBehaviour* ownerRaw;
    Ref<MonoBehaviour> owner;
    std::string method;
    double due;
    bool cancelled = false;
  };
  // Resumes once and arms the next wait; false when the routine is finished or failed.
  bool Advance(Entry& entry);
  void Arm(Entry& entry);
  [[nodiscard]] bool Ready(const Entry& entry) const;

  std::vector<std::unique_ptr<Entry>> _entries;  // stable addresses: routines start routines
  std::vector<Delayed> _delayed;
  uint64_t _nextId = 1;
  bool _ticking = false;
};

}  // namespace engine
