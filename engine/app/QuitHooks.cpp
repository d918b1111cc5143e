/*
 * Holds callbacks on a list that is run a single time and ties each registration to an owning
 * handle. A handle looks up the current engine when it is built, keeps a weak reference to that
 * engine's list together with an id, and withdraws its entry when it is reset, destroyed or
 * assigned over. Id 0 stands for "no registration" in both classes.
 */
#include "engine/app/QuitHooks.h"

#include <exception>

#include "engine/Engine.h"
#include "engine/log/Log.h"

namespace engine {

QuitHookList::Id QuitHookList::Add(std::function<void()> hook) {
  if (!hook) return 0;
  Id id = _nextId++;
  _hooks.push_back(Entry{id, std::move(hook)});
  return id;
}

void QuitHookList::Remove(Id id) {
  for (Entry& entry : _hooks)
    if (entry.id == id) entry.hook = nullptr;  // erased lazily: RunAll may be walking the list
}

void QuitHookList::RunAll() {
  if (_ran) return;
  _ran = true;
  // By index: a hook may add another, which moves the entries.
  for (size_t i = 0; i < _hooks.size(); ++i) {
    // Taken out of the list before the call: a hook that adds another may reallocate the vector,
    // which would move the function while it is executing.
    std::function<void()> hook = std::move(_hooks[i].hook);
    _hooks[i].hook = nullptr;
    if (!hook) continue;
    try {
      hook();
    } catch (const std::exception& e) {
      Log::ErrorF("A quit hook threw: {}", e.what());
    } catch (...) {
      Log::Error("A quit hook threw something that is not an exception");
    }
  }
  _hooks.clear();
}

QuitHook::QuitHook(std::function<void()> hook) {
  Engine* engine = Engine::Current();
  if (!engine) {
    Log::Warning("QuitHook: no engine is running; the hook will never run");
    return;
  }
  _list = engine->QuitHooks();
  _id = engine->QuitHooks()->Add(std::move(hook));
}

QuitHook::~QuitHook() {
  Reset();
}

QuitHook::QuitHook(QuitHook&& other) noexcept : _list(std::move(other._list)), _id(other._id) {
  other._id = 0;
}

QuitHook& QuitHook::operator=(QuitHook&& other) noexcept {
  if (this != &other) {
    // Withdraws the hook held so far, while its list and id are still known.
    Reset();
    _list = std::move(other._list);
    _id = other._id;
    other._id = 0;
  }
  return *this;
}

void QuitHook::Reset() {
  if (auto list = _list.lock(); list && _id != 0) list->Remove(_id);
  _list.reset();
  _id = 0;
}

}  // namespace engine
