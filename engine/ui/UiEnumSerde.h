#pragma once
// Storage of the controls' enumerations: integers, with a value outside the enumeration a load
// error (the generic enumeration reader takes any integer). Kept free of the JSON library itself,
// so control headers stay light.
#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace engine {

class ReadContext;
class WriteContext;
template <typename T, typename Enable>
struct Serde;

namespace detail {
// Reads an integer 0..count-1 into `out`; anything else fails naming the enumeration.
void ReadEnumIndex(const nlohmann::json& j, int& out, int count, std::string_view enumName, ReadContext& c);
nlohmann::json WriteEnumIndex(int value);
}  // namespace detail

}  // namespace engine

// Declares the checked storage of enumeration E with Count values 0..Count-1 (at namespace engine).
#define ENGINE_UI_DECLARE_ENUM_SERDE(E)                              \
  template <>                                                        \
  struct Serde<E, void> {                                            \
    static void Read(const nlohmann::json& j, E& v, ReadContext& c); \
    static nlohmann::json Write(const E& v, WriteContext& w);        \
  };

// Defines it, in the .cpp of the enumeration's class (at namespace engine).
#define ENGINE_UI_DEFINE_ENUM_SERDE(E, Count)                                \
  void Serde<E, void>::Read(const nlohmann::json& j, E& v, ReadContext& c) { \
    int raw = 0;                                                             \
    detail::ReadEnumIndex(j, raw, Count, #E, c);                             \
    v = static_cast<E>(raw);                                                 \
  }                                                                          \
  nlohmann::json Serde<E, void>::Write(const E& v, WriteContext&) {          \
    return detail::WriteEnumIndex(static_cast<int>(v));                      \
  }
