#pragma once
// Names of enumeration values for messages and summaries. An enumeration opts in by specialising
// EnumName; a value without a name (or an enumeration without a specialisation) is written as its
// integer, so a value cast from bad data still reads sensibly.
//
//   template <> struct EnumName<Stage> {
//     static constexpr std::string_view Of(Stage s) { ... return {}; }  // empty: no name
//   };
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace Vantro::Keldra::Common::Core {

template <typename E>
struct EnumName;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { EnumName<E>::Of(e) } -> std::convertible_to<std::string_view>;
};

// The enumerator's name, or the integer in decimal when no name is known.
template <typename E>
requires std::is_enum_v<E> std::string EnumText(E value) {
  if constexpr (NamedEnum<E>) {
    std::string_view name = EnumName<E>::Of(value);
    if (!name.empty()) return std::string(name);
  }
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

}  // namespace Vantro::Keldra::Common::Core
