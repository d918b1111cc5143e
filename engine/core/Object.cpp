/*
 * Gives each object an id and a liveness flag shared with its references. Destruction clears the
 * flag before telling the hooks, so a hook already sees the object as dead, and a second call does
 * nothing.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextInstanceId{1};
}

Object::Object()
    : _instanceId(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      _liveness(std::make_shared<detail::Liveness>()) {}

namespace {

// Never destroyed: objects of static storage may go after every other static.
std::vector<ReceiverGoneHook>& Hooks() {
  static auto* hooks = new std::vector<ReceiverGoneHook>();
  return *hooks;
}

}  // namespace

void AddReceiverGoneHook(ReceiverGoneHook hook) {
  if (hook && std::find(Hooks().begin(), Hooks().end(), hook) == Hooks().end()) Hooks().push_back(hook);
}

void Object::MarkDestroyed() {
  if (!_liveness->alive) return;
  _liveness->alive = false;
  // The loop goes by index because a hook that registers another may reallocate the list.
  if (_boundAsReceiver)
    for (size_t i = 0; i < Hooks().size(); ++i) Hooks()[i](this);
}

Object::~Object() {
  MarkDestroyed();
}

}  // namespace engine
