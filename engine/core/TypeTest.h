#pragma once
// The type test of the per-frame paths (GetComponent, the scene searches): "is this component a
// T?" answered from a small table kept per T and per thread, keyed by the object's most derived
// type's identity (its std::type_info's address, one per type in a program). The first meeting of
// a type asks dynamic_cast and remembers the answer; every later test is a table look-up, where a
// failed dynamic_cast would compare type names as strings. Casts a component type with static_cast
// (it is a T); anything else (a cross-cast to an interface) still goes through dynamic_cast.
#include <array>
#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace engine {

namespace detail {
// Open addressing over the type_info addresses; full, it stops remembering.
struct TypeTestTable {
  static constexpr size_t kSize = 128;
  std::array<const std::type_info*, kSize> types{};
  std::array<bool, kSize> isA{};
  size_t used = 0;
};
inline size_t TypeTestSlot(const std::type_info* type) {
  return (reinterpret_cast<size_t>(type) >> 4) * 0x9E3779B97F4A7C15ull >> 57;  // 7 bits: 0..127
}
}  // namespace detail

// Whether `object` (not null) is a T, remembered per most derived type.
template <typename T, typename From>
bool IsA(From* object) {
  static thread_local detail::TypeTestTable table;
  const std::type_info* type = &typeid(*object);
  size_t slot = detail::TypeTestSlot(type);
  for (; table.types[slot]; slot = (slot + 1) % table.kSize)
    if (table.types[slot] == type) return table.isA[slot];
  const bool is = dynamic_cast<const volatile T*>(object) != nullptr;
  // Kept at most three quarters full, so a probe always meets an empty slot.
  if (table.used < table.kSize * 3 / 4) {
    table.types[slot] = type;
    table.isA[slot] = is;
    ++table.used;
  }
  return is;
}

// `object` as a T, or null when it is none (or null).
template <typename T, typename From>
T* FastCast(From* object) {
  if (!object || !IsA<T>(object)) return nullptr;
  if constexpr (std::is_base_of_v<std::remove_cv_t<From>, std::remove_cv_t<T>> &&
                !std::is_same_v<std::remove_cv_t<From>, std::remove_cv_t<T>>)
    return static_cast<T*>(object);
  else
    return dynamic_cast<T*>(object);
}

}  // namespace engine
