#pragma once
// Work to do when the application quits, for code that is not a component (an SDK flushing its file,
// a service closing its connection). Components use OnApplicationQuit instead. A hook that owns a
// thread asks it to end and leaves the join to its destructor, so the threads of every hook and the
// store's writer end side by side instead of one after the other.
//
// The engine runs its hooks once, in Engine::Quit: after OnApplicationQuit of every live behaviour,
// before the store's last commit, in the order they were added. A hook added while they run is run
// too; one removed before its turn is not. An exception of a hook is logged and the others still run.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class QuitHookList {
 public:
  using Id = uint64_t;

  // An empty hook is ignored (and gets id 0).
  Id Add(std::function<void()> hook);
  void Remove(Id id);
  // Runs every hook once; later calls run nothing.
  void RunAll();
  [[nodiscard]] bool HasRun() const { return _ran; }

 private:
  struct Entry {
    Id id;
    std::function<void()> hook;
  };
  std::vector<Entry> _hooks;
  Id _nextId = 1;
  bool _ran = false;
};

// A hook on the current engine's list for the lifetime of this object. Without an engine it holds
// nothing (with a warning). It may outlive the engine: it then removes nothing.
class QuitHook {
 public:
  QuitHook() = default;
  explicit QuitHook(std::function<void()> hook);
  ~QuitHook();
  QuitHook(QuitHook&& other) noexcept;
  QuitHook& operator=(QuitHook&& other) noexcept;
  QuitHook(const QuitHook&) = delete;
  QuitHook& operator=(const QuitHook&) = delete;

  [[nodiscard]] bool IsRegistered() const { return _id != 0 && !_list.expired(); }
  void Reset();

 private:
  std::weak_ptr<QuitHookList> _list;
  QuitHookList::Id _id = 0;
};

}  // namespace engine
