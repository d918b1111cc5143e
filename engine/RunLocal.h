#pragma once
// State of the layers above the engine that lasts one run: one value of each type T per engine,
// value-initialised on first use and destroyed with the engine's context (engine/EngineContext.h),
// so a new Engine starts without it. The framework keeps its singletons' quitting flags here, the
// present ad providers, the level hook and its preference entries; a layer that needs a run's state of its
// own declares a private type for it, so no two users share a value by accident:
//
//   struct Providers { std::vector<engine::Ref<engine::Object>> list; };
//   engine::RunLocal<Providers>().list.push_back(...);
//
// A lookup is an index into a vector (each T is given its index once per process). Values are
// destroyed in the reverse order of their making, after every object of the run is gone.
// Main thread only.
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/TypeName.h"

namespace engine {

namespace detail {

struct RunLocalType {
  void* (*make)();
  void (*destroy)(void*);
  size_t index;
};

[[nodiscard]] size_t NextRunLocalIndex();

template <class T>
const RunLocalType& RunLocalTypeOf() {
  static const RunLocalType type{[]() -> void* { return new T(); },
                                 [](void* value) { delete static_cast<T*>(value); }, NextRunLocalIndex()};
  return type;
}

// The current engine's value of `type`, made on first use; null with no engine running (then
// nothing is made).
[[nodiscard]] void* CurrentRunLocal(const RunLocalType& type);
[[noreturn]] void NoEngineForRunLocal(std::string_view typeName);

}  // namespace detail

// One engine's values; the EngineContext holds one.
class RunLocalValues {
 public:
  RunLocalValues() = default;
  ~RunLocalValues();
  RunLocalValues(const RunLocalValues&) = delete;
  RunLocalValues& operator=(const RunLocalValues&) = delete;

  [[nodiscard]] void* Get(const detail::RunLocalType& type);

 private:
  std::vector<void*> _byIndex;                            // null where not made yet
  std::vector<const detail::RunLocalType*> _madeInOrder;  // destroyed in reverse
};

// The current engine's T; std::logic_error naming T when no engine is running.
template <class T>
[[nodiscard]] T& RunLocal() {
  void* value = detail::CurrentRunLocal(detail::RunLocalTypeOf<T>());
  if (!value) detail::NoEngineForRunLocal(TypeShortName<T>());
  return *static_cast<T*>(value);
}

// The current engine's T, or null when no engine is running.
template <class T>
[[nodiscard]] T* RunLocalIfRunning() {
  return static_cast<T*>(detail::CurrentRunLocal(detail::RunLocalTypeOf<T>()));
}

}  // namespace engine
