#include "engine/RunLocal.h"

#include <atomic>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/EngineContext.h"

namespace engine {
namespace detail {

size_t NextRunLocalIndex() {
  // Handed out once per type and never reused: the same index means the same T in every engine.
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void* CurrentRunLocal(const RunLocalType& type) {
  EngineContext* context = CurrentContext();
  return context ? context->runLocal.Get(type) : nullptr;
}

void NoEngineForRunLocal(std::string_view typeName) {
  throw std::logic_error(fmt::format("RunLocal<{}>: no engine is running; make the Engine first", typeName));
}

}  // namespace detail

RunLocalValues::~RunLocalValues() {
  for (size_t i = _madeInOrder.size(); i-- > 0;) {
    const detail::RunLocalType& type = *_madeInOrder[i];
    type.destroy(_byIndex[type.index]);
  }
}

void* RunLocalValues::Get(const detail::RunLocalType& type) {
  if (type.index < _byIndex.size() && _byIndex[type.index]) return _byIndex[type.index];
  if (type.index >= _byIndex.size()) _byIndex.resize(type.index + 1, nullptr);
  // Made before it is recorded: a T whose constructor throws leaves nothing behind.
  void* value = type.make();
  _byIndex[type.index] = value;
  _madeInOrder.push_back(&type);
  return value;
}

}  // namespace engine
