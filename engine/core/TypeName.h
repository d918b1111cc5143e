#pragma once
// Type names for messages: the compiler's spelling of a type, shortened the way the framework's
// messages want it ("EventBus<LevelStartEvent>", not the namespace-qualified form).
#include <string>
#include <string_view>

namespace engine {

namespace detail {
template <typename T>
constexpr std::string_view RawTypeName() {
#if defined(__clang__)
  std::string_view p = __PRETTY_FUNCTION__;
  auto start = p.find("T = ") + 4;
  auto end = p.find_last_of(']');
#elif defined(__GNUC__)
  std::string_view p = __PRETTY_FUNCTION__;
  auto start = p.find("T = ") + 4;
  auto end = p.find_first_of(";]", start);
#else
#error "unsupported compiler"
#endif
  return p.substr(start, end - start);
}
}  // namespace detail

// Drops every namespace qualifier of a spelled type, keeping template arguments:
// "a::b::X<c::Y, int>" becomes "X<Y, int>".
std::string ShortenTypeName(std::string_view fullName);

// Normalises a compiler spelling: drops "class "/"struct " and tidies separators to ", ".
std::string FullTypeName(std::string_view spelled);

template <typename T>
const std::string& TypeShortName() {
  static const std::string name = ShortenTypeName(detail::RawTypeName<T>());
  return name;
}

template <typename T>
const std::string& TypeFullName() {
  static const std::string name = FullTypeName(detail::RawTypeName<T>());
  return name;
}

}  // namespace engine
