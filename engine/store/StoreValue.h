#pragma once
// A stored value: a 32-bit integer, a 32-bit float or a text.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using StoreValue = std::variant<std::int32_t, float, std::string>;

// Same order as the alternatives of StoreValue.
enum class StoreValueKind { Int = 0, Float = 1, String = 2 };

[[nodiscard]] inline StoreValueKind KindOf(const StoreValue& value) {
  return static_cast<StoreValueKind>(value.index());
}

// The names messages use for the kinds: "int", "float", "string".
[[nodiscard]] std::string_view StoreValueKindName(StoreValueKind kind);

}  // namespace engine
