#pragma once
// An enumeration stored in data declares how many values it has, numbered 0..count-1, next to its
// definition:
//   template <> struct engine::EnumValueCount<LoadSceneMode> : std::integral_constant<int, 2> {};
// A stored number outside that range fails to load instead of becoming a value no switch handles.
#include <type_traits>

namespace engine {

template <typename E>
struct EnumValueCount;

template <typename E>
concept HasEnumValueCount = std::is_enum_v<E> && requires {
  EnumValueCount<E>::value;
};

}  // namespace engine
