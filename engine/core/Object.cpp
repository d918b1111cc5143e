#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextInstanceId{1};
}

Object::Object()
    : _instanceId(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      _liveness(std::make_shared<detail::Liveness>()) {}

Object::~Object() { _liveness->alive = false; }

}  // namespace engine
